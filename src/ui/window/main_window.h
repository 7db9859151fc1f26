#pragma once

#include <QMainWindow>

#include <functional>

// The one window of the application. Closing it quits the application, so
// whether it may close now is the application delegate's call.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Asked on every close; false keeps the window open.
    std::function<bool()> shouldClose;

protected:
    void closeEvent(QCloseEvent* event) override;
};
