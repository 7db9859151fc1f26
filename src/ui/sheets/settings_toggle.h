#pragma once

#include "platform/ui/view.h"

// The on/off switch of the settings and onboarding sheets: a 42 x 26 capsule
// in fixed colours. A click flips it when it is enabled; there is no drag.
class SettingsToggle : public View {
    Q_OBJECT

public:
    SettingsToggle(bool on, bool enabled, QWidget* parent = nullptr);

    bool isOn() const { return m_isOn; }
    bool isEnabledToggle() const { return m_isEnabledToggle; }
    // Sets the state without reporting it.
    void setOn(bool on);
    // The knob's left edge: 19 when on, 3 when off.
    int knobLeading() const { return m_isOn ? 19 : 3; }

    QSize sizeHint() const override { return {42, 26}; }

Q_SIGNALS:
    // Only for changes made by a click.
    void changed(bool on);

protected:
    void draw(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void apply();

    bool m_isOn;
    bool m_isEnabledToggle;
};
