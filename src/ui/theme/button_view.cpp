/*
 * Turns mouse input into clicks. A left press on an enabled button starts tracking. A left release
 * inside the rect while still tracking and enabled emits clicked. Disabling the button ends
 * tracking and fades it.
 */
#include "ui/theme/button_view.h"

#include <QMouseEvent>

ButtonView::ButtonView(QWidget* parent) : View(parent) { setFocusPolicy(Qt::NoFocus); }

void ButtonView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        // Ignored presses pass on to the parent widget.
        event->ignore();
        return;
    }
    setTracking(true);
}

void ButtonView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    setTracking(false);
    if (rect().contains(event->position().toPoint()) && isEnabled()) {
        // Subclass state changes here, for example a check box flips, before any receiver of
        // clicked runs. Nothing follows the emit.
        willClick();
        Q_EMIT clicked();
    }
}

void ButtonView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Enabled buttons show at full alpha, disabled ones at 0.4.
        setAlphaValue(isEnabled() ? 1.0 : 0.4);
        if (!isEnabled() && m_tracking)
            setTracking(false);
    }
    View::changeEvent(event);
}

void ButtonView::setTracking(bool tracking) {
    m_tracking = tracking;
    if (m_pressedOpacity)
        setLayerOpacity(tracking ? *m_pressedOpacity : 1.0);
    trackingChanged();
}
