#pragma once

#include "platform/ui/view.h"

#include <optional>

// What every drawn button shares: a left press that ends inside the button
// while it is enabled emits `clicked`; a press that leaves or a button that
// becomes disabled ends without one. A disabled button fades to 0.4.
class ButtonView : public View {
    Q_OBJECT

public:
    explicit ButtonView(QWidget* parent = nullptr);

    bool isTracking() const { return m_tracking; }

Q_SIGNALS:
    // A receiver may remove the button; it must use deleteLater. Nothing is
    // touched after the signal.
    void clicked();

protected:
    // The layer opacity shown while pressed; none leaves the layer alone.
    void setPressedLayerOpacity(std::optional<double> opacity) { m_pressedOpacity = opacity; }
    // A press began or ended: subclasses with a drawn pressed look update it.
    virtual void trackingChanged() {}
    // A click was recognised; runs just before `clicked`.
    virtual void willClick() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTracking(bool tracking);

    bool m_tracking = false;
    std::optional<double> m_pressedOpacity;
};
