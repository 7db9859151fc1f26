#pragma once

// Where a render program writes its PNG files, each path printed as it is
// written. Header only: the render programs have widgets, the tests' support
// library does not.

#include "platform/ui/appearance.h"
#include "support/offscreen_screen.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>
#include <QWidget>

namespace testing_support {

// The part of a file name that tells the appearance: "dark" or "light".
inline QString suffix(Appearance appearance) { return appearance == Appearance::dark ? "dark" : "light"; }

class ShotFolder {
public:
    // Makes the folder; false when it cannot be made.
    bool open(const QString& folder) {
        m_path = QDir(folder).absolutePath();
        return QDir().mkpath(m_path);
    }

    void save(const QImage& image, const QString& name) const {
        const QString path = QDir(m_path).filePath(name + ".png");
        image.save(path);
        QTextStream(stdout) << path << "\n";
    }

    // Shows `widget` as the active window and lets it lay out and paint first.
    void save(QWidget* widget, const QString& name) const {
        widget->show();
        QApplication::setActiveWindow(widget);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        save(widget->grab().toImage(), name);
    }

private:
    QString m_path;
};

} // namespace testing_support
