#pragma once

#include "ui/theme/button_view.h"

// A check box in the theme's style: a rounded box, filled with the accent and
// ticked when on. A click toggles it and emits `toggled` (then `clicked`);
// setChecked does not.
class CheckBox : public ButtonView {
    Q_OBJECT

public:
    static constexpr double kSide = 18; // the frame; the box inside is 14

    explicit CheckBox(QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    QSize sizeHint() const override;

Q_SIGNALS:
    // After a click. A receiver may remove the box; it must use deleteLater.
    void toggled(bool checked);

protected:
    void draw(QPainter& painter) override;
    void trackingChanged() override { update(); }
    void willClick() override;
    void hoverEntered(const QPointF& position) override;
    void hoverExited() override;

private:
    bool m_checked = false;
};
