#include "platform/ui/view.h"

#include "platform/ui/shapes.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

// One effect carries both the shadow and the group opacity, since a widget
// holds a single graphics effect.
class LayerEffect : public QGraphicsDropShadowEffect {
public:
    using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;

    void configure(bool shadow, double opacity) {
        const bool boundsChange = shadow != m_shadow;
        m_shadow = shadow;
        m_opacity = opacity;
        if (boundsChange)
            updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override {
        return m_shadow ? QGraphicsDropShadowEffect::boundingRectFor(rect) : rect;
    }

protected:
    void draw(QPainter* painter) override {
        painter->save();
        painter->setOpacity(painter->opacity() * m_opacity);
        if (m_shadow) {
            QGraphicsDropShadowEffect::draw(painter);
        } else {
            QPoint offset;
            const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset);
            painter->setWorldTransform(QTransform());
            painter->drawPixmap(offset, pixmap);
        }
        painter->restore();
    }

private:
    bool m_shadow = false;
    double m_opacity = 1;
};

View::View(QWidget* parent) : QWidget(parent), m_lastAppearance(Appearances::effective(this)) {}

View::~View() = default;

void View::setLayerBackground(const DynamicColor& color) {
    m_backgroundSource = color;
    m_background = color.resolve(this);
    update();
}

void View::setCornerRadius(double radius) {
    m_cornerRadius = std::max(0.0, radius);
    update();
}

void View::setBorder(double width, const DynamicColor& color) {
    m_borderWidth = std::max(0.0, width);
    if (color.isValid()) {
        m_borderSource = color;
        m_borderColor = color.resolve(this);
    }
    update();
}

void View::setShadow(const DynamicColor& color, double opacity, double radius, QPointF offset) {
    m_shadowSource = color;
    m_shadowColor = color.resolve(this);
    m_shadowOpacity = opacity;
    m_shadowRadius = radius;
    m_shadowOffset = offset;
    updateEffect();
}

void View::setShadowOpacity(double opacity) {
    m_shadowOpacity = opacity;
    updateEffect();
}

void View::setLayerOpacity(double opacity) {
    m_layerOpacity = std::clamp(opacity, 0.0, 1.0);
    updateEffect();
}

void View::setAlphaValue(double alpha) {
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    updateEffect();
}

void View::setClipsToBounds(bool clips) {
    m_clips = clips;
    updateEffect();
}

void View::updateEffect() {
    const bool shadow = !m_clips && m_shadowOpacity > 0 && m_shadowColor.isValid() && m_shadowColor.alpha() > 0;
    const double opacity = m_layerOpacity * m_alpha;
    if (!shadow && opacity >= 1.0 && !m_effect)
        return;
    if (!m_effect) {
        m_effect = new LayerEffect(this);
        setGraphicsEffect(m_effect); // the widget owns it from here
    }
    QColor color = m_shadowColor;
    color.setAlphaF(float(std::clamp(m_shadowOpacity * m_shadowColor.alphaF(), 0.0, 1.0)));
    m_effect->setColor(color);
    // A layer's shadow radius is close to a Gaussian deviation; Qt's blur radius is about twice that.
    m_effect->setBlurRadius(m_shadowRadius * 2);
    m_effect->setOffset(m_shadowOffset);
    m_effect->configure(shadow, opacity);
    m_effect->setEnabled(shadow || opacity < 1.0);
    update();
}

void View::resolveLayerColors() {
    if (m_backgroundSource.isValid())
        m_background = m_backgroundSource.resolve(this);
    if (m_borderSource.isValid())
        m_borderColor = m_borderSource.resolve(this);
    if (m_shadowSource.isValid()) {
        m_shadowColor = m_shadowSource.resolve(this);
        updateEffect();
    }
}

void View::draw(QPainter&) {}

void View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const double radius = std::min(m_cornerRadius, std::min(bounds.width(), bounds.height()) / 2);
    if (m_background.isValid() && m_background.alpha() > 0)
        painter.fillPath(Shapes::roundedRect(bounds, radius), m_background);
    painter.save();
    draw(painter);
    painter.restore();
    if (m_borderWidth > 0 && m_borderColor.isValid() && m_borderColor.alpha() > 0) {
        const double half = m_borderWidth / 2;
        const QRectF inner = bounds.adjusted(half, half, -half, -half);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(Shapes::roundedRect(inner, radius - half));
    }
}

void View::setHoverTracking(bool on) {
    m_hoverTracking = on;
    setMouseTracking(on);
    if (!on && m_hovering)
        setHovering(false, {});
}

bool View::windowIsActive() const {
    const QWidget* top = window();
    return top && top->isActiveWindow();
}

void View::setHovering(bool hovering, const QPointF& position) {
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    if (hovering)
        hoverEntered(position);
    else
        hoverExited();
}

void View::hoverEntered(const QPointF&) {}
void View::hoverMoved(const QPointF&) {}
void View::hoverExited() {}

bool View::event(QEvent* event) {
    if (event->type() == Appearances::changeEventType()) {
        const Appearance now = Appearances::effective(this);
        if (now != m_lastAppearance) {
            m_lastAppearance = now;
            resolveLayerColors();
            effectiveAppearanceChanged();
            update();
        }
        return true;
    }
    switch (event->type()) {
    case QEvent::ParentChange: Appearances::notifySubtree(this); break;
    case QEvent::Enter:
        if (m_hoverTracking && windowIsActive())
            setHovering(true, static_cast<QEnterEvent*>(event)->position());
        break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        if (m_hovering)
            setHovering(false, {});
        break;
    case QEvent::WindowActivate:
        if (m_hoverTracking && underMouse())
            setHovering(true, mapFromGlobal(QCursor::pos()));
        break;
    case QEvent::MouseMove:
        // A drag reports no hover: a pressed control keeps its pressed look until the release.
        if (m_hoverTracking && windowIsActive() && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            const QPointF position = static_cast<QMouseEvent*>(event)->position();
            const bool inside = rect().contains(position.toPoint());
            if (inside != m_hovering)
                setHovering(inside, position);
            if (m_hovering)
                hoverMoved(position);
        }
        break;
    case QEvent::MouseButtonRelease: {
        const QPointer<View> alive(this);
        const bool handled = QWidget::event(event);
        // The end of a drag settles the hover state the drag left unreported;
        // the release's own handling may have hidden or removed the view.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (alive && m_hoverTracking && mouse->buttons() == Qt::NoButton) {
            const bool inside = isVisible() && windowIsActive() && rect().contains(mouse->position().toPoint());
            setHovering(inside, mouse->position());
        }
        return handled;
    }
    default: break;
    }
    return QWidget::event(event);
}
