#pragma once

#include "platform/ui/view.h"

// A check box in the theme's style: a rounded box, filled with the accent and
// ticked when on. A click toggles it and emits `toggled`; setChecked does not.
class CheckBox : public View {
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hoverEntered(const QPointF& position) override;
    void hoverExited() override;

private:
    bool m_checked = false;
    bool m_tracking = false;
};
