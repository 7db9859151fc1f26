/*
 * Draws and drives the on/off switch: the layer background shows the track colour, and draw paints
 * the white knob with its shadow at knobLeading. A left click on an enabled toggle flips the state
 * and emits changed. The constructor, setOn and the click all go through apply, so colour, opacity
 * and knob position always follow m_isOn.
 */
#include "ui/sheets/settings_toggle.h"

#include "ui/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kOnTrack(52, 199, 89);
const QColor kOffTrack = Theme::white(0.12);
constexpr int kKnob = 20;

} // namespace

SettingsToggle::SettingsToggle(bool on, bool enabled, QWidget* parent) :
    View(parent), m_isOn(on), m_isEnabledToggle(enabled) {
    setFixedSize(42, 26);
    setCornerRadius(13);
    setFocusPolicy(Qt::NoFocus);
    apply();
}

void SettingsToggle::setOn(bool on) {
    m_isOn = on;
    apply();
}

void SettingsToggle::apply() {
    setLayerBackground(m_isOn ? kOnTrack : kOffTrack);
    setAlphaValue(m_isEnabledToggle ? 1.0 : 0.4);
    update();
}

void SettingsToggle::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF knob(knobLeading(), (height() - kKnob) / 2.0, kKnob, kKnob);
    // A small soft shadow under the knob, slightly below it.
    for (int ring = 3; ring >= 1; --ring) {
        // Rings are drawn from the widest (3) inward; alpha is 18, 23 and 38 for rings 3, 2 and 1
        // (30 / ring + 8), and ring 3 reaches 1.5 pixels past the knob on each side.
        QColor shade(0, 0, 0, 30 / ring + 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(knob.translated(0, 1).adjusted(-ring * 0.5, -ring * 0.5, ring * 0.5, ring * 0.5));
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}

void SettingsToggle::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored so they pass on to the parent; a disabled toggle accepts a left
    // click but changes nothing.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!m_isEnabledToggle)
        return;
    m_isOn = !m_isOn;
    apply();
    Q_EMIT changed(m_isOn);
}
