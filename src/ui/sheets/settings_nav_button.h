#pragma once

#include "platform/ui/view.h"

class TextLabel;

// A tab button in the settings sheet's sidebar: a borderless, left-aligned
// title on a rounded highlight while its tab is shown. Its identifier (the
// object name) is the decimal raw value of its tab.
class SettingsNavButton : public View {
    Q_OBJECT

public:
    SettingsNavButton(const QString& identifier, const QString& title, QWidget* parent = nullptr);

    QString identifier() const { return objectName(); }
    TextLabel* titleLabel() const { return m_title; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

Q_SIGNALS:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TextLabel* m_title = nullptr;
    bool m_selected = false;
    bool m_tracking = false;
};
