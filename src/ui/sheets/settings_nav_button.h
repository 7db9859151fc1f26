#pragma once

#include "ui/theme/button_view.h"

class TextLabel;

// A tab button in the settings sheet's sidebar: a borderless, left-aligned
// title on a rounded highlight while its tab is shown. Its identifier (the
// object name) is the decimal raw value of its tab.
class SettingsNavButton : public ButtonView {
    Q_OBJECT

public:
    SettingsNavButton(const QString& identifier, const QString& title, QWidget* parent = nullptr);

    QString identifier() const { return objectName(); }
    TextLabel* titleLabel() const { return m_title; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TextLabel* m_title = nullptr;
    bool m_selected = false;
};
