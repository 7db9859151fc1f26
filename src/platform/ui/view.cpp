#include "platform/ui/view.h"

#include "platform/ui/shadows.h"
#include "platform/ui/shapes.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

// Every view whose drawing may reach past its rectangle, listed under each
// widget on its way up to the window, itself included. A spill beyond an
// ancestor's rectangle is not repainted by Qt when that ancestor moves, resizes
// or changes parent, nor when the view shows or hides, so at such an event the
// views concerned repaint where their spill was and where it is now. The lists
// make the work for one event, or one paint, that of the spilling views inside
// the widget, and adding or removing a view that of its own ancestors.
class SpillTracker : public QObject {
public:
    // Created with the first view that spills; gone with the application.
    static SpillTracker* instance() {
        if (!slot() && qApp && !QCoreApplication::closingDown()) {
            slot() = new SpillTracker(qApp);
            qApp->installEventFilter(slot());
        }
        return slot();
    }
    static SpillTracker* existing() { return slot(); }
    static quint64& visits() {
        static quint64 count = 0;
        return count;
    }

    void add(View* view) {
        if (m_entries.contains(view))
            return;
        Entry& entry = m_entries[view];
        entry.order = m_nextOrder++;
        listFrom(view, entry, view);
    }
    void remove(View* view) {
        const auto found = m_entries.find(view);
        if (found == m_entries.end())
            return;
        unlistAbove(view, *found, -1);
        m_entries.erase(found);
    }

    // The spilling views at or below `widget`, in the order they began to spill,
    // which is the order their spills are drawn in.
    QList<View*> viewsInside(const QWidget* widget) const {
        const auto found = m_inside.constFind(widget);
        if (found == m_inside.cend())
            return {};
        std::vector<std::pair<quint64, View*>> ordered;
        ordered.reserve(size_t(found->size()));
        for (View* view : *found)
            ordered.emplace_back(m_entries.constFind(view)->order, view);
        std::sort(ordered.begin(), ordered.end());
        QList<View*> views;
        views.reserve(qsizetype(ordered.size()));
        for (const auto& [order, view] : ordered)
            views.append(view);
        return views;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            // Every view shown or hidden with the widget gets its own event: Qt
            // sends one to each descendant that appears or disappears.
            if (auto* view = qobject_cast<View*>(object); view && m_entries.contains(view)) {
                ++visits();
                view->invalidateSpill();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange: {
            if (!object->isWidgetType())
                break;
            const auto found = m_inside.constFind(static_cast<QWidget*>(object));
            if (found == m_inside.cend())
                break;
            if (event->type() != QEvent::ParentChange) {
                for (View* view : *found) {
                    ++visits();
                    view->invalidateSpill();
                }
                break;
            }
            // Copied: the new parent changes the lists.
            const auto* widget = static_cast<QWidget*>(object);
            const QList<View*> views = found->values();
            for (View* view : views) {
                ++visits();
                // Below the widget the chain stays; above it, it is the new parent's.
                Entry& entry = m_entries[view];
                const qsizetype at = entry.chain.indexOf(widget);
                Q_ASSERT(at >= 0);
                unlistAbove(view, entry, at);
                listFrom(view, entry, widget->parentWidget());
                view->invalidateSpill();
            }
            break;
        }
        default: break;
        }
        return false;
    }

private:
    struct Entry {
        quint64 order = 0;
        // The widgets the view is listed under, from itself up. Their addresses
        // are only keys: a widget leaves the chain at a ParentChange, or is
        // deleted only after the view.
        QList<const QWidget*> chain;
    };

    using QObject::QObject;
    static QPointer<SpillTracker>& slot() {
        static QPointer<SpillTracker> tracker;
        return tracker;
    }

    // Lists the view under `first` and every ancestor of it, at the end of its chain.
    void listFrom(View* view, Entry& entry, const QWidget* first) {
        for (const QWidget* widget = first; widget; widget = widget->parentWidget()) {
            entry.chain.append(widget);
            m_inside[widget].insert(view);
        }
    }
    // Takes the view off the widgets of its chain after index `last` (all of them for -1).
    void unlistAbove(View* view, Entry& entry, qsizetype last) {
        for (qsizetype i = last + 1; i < entry.chain.size(); ++i) {
            const auto found = m_inside.find(entry.chain[i]);
            if (found == m_inside.end())
                continue;
            found->remove(view);
            if (found->isEmpty())
                m_inside.erase(found);
        }
        entry.chain.resize(last + 1);
    }

    QHash<const QWidget*, QSet<View*>> m_inside;
    QHash<View*, Entry> m_entries;
    quint64 m_nextOrder = 0;
};

namespace {

bool isScrollViewport(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

} // namespace

View::View(QWidget* parent) : QWidget(parent), m_lastAppearance(Appearances::effective(this)) {}

View::~View() {
    if (!m_tracked)
        return;
    if (SpillTracker* tracker = SpillTracker::existing())
        tracker->remove(this);
    if (m_shownWindow && m_shownWindow != this && m_shownWindow->isVisible())
        m_shownWindow->update(m_shownSpill);
}

void View::setLayerBackground(const DynamicColor& color) {
    m_backgroundSource = color;
    m_background = color.resolve(this);
    update();
}

void View::setCornerRadius(double radius) {
    m_cornerRadius = std::max(0.0, radius);
    m_shadowBounds.reset();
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
    spillChanged();
}

void View::setShadowOpacity(double opacity) {
    m_shadowOpacity = opacity;
    spillChanged();
}

void View::setLayerOpacity(double opacity) {
    m_layerOpacity = std::clamp(opacity, 0.0, 1.0);
    updateOpacityEffect();
}

void View::setAlphaValue(double alpha) {
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    updateOpacityEffect();
}

void View::setClipsToBounds(bool clips) {
    m_clips = clips;
    spillChanged();
}

void View::updateOpacityEffect() {
    const double opacity = m_layerOpacity * m_alpha;
    if (opacity >= 1.0 && !m_opacityEffect)
        return;
    if (!m_opacityEffect) {
        m_opacityEffect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacityEffect); // the widget owns it from here
    }
    m_opacityEffect->setOpacity(opacity);
    m_opacityEffect->setEnabled(opacity < 1.0);
    update();
    // The spill fades with the view; its ancestors draw it.
    if (m_tracked)
        invalidateSpill();
}

bool View::castsShadow() const {
    return !m_clips && m_shadowOpacity > 0 && m_shadowColor.isValid() && m_shadowColor.alpha() > 0;
}

QPainterPath View::shadowShape() const { return Shapes::roundedRect(rect(), m_cornerRadius); }

QRectF View::spillRect() const {
    QRectF area = rect();
    if (m_clips)
        return area;
    if (castsShadow())
        area |= shadowBounds();
    const QRectF content = contentSpill();
    if (!content.isEmpty())
        area |= content;
    return area;
}

QRectF View::shadowBounds() const {
    // Asked at every event and every paint of an ancestor, and the shape is a
    // path: kept for the view's size until the shadow or the corner radius changes.
    if (!m_shadowBounds || m_shadowBoundsSize != size()) {
        const double reach = Shadows::reach(m_shadowRadius);
        m_shadowBounds = shadowShape().boundingRect().adjusted(-reach, -reach, reach, reach).translated(m_shadowOffset);
        m_shadowBoundsSize = size();
    }
    return *m_shadowBounds;
}

bool View::spills() const { return spillRect() != QRectF(rect()); }

quint64 View::spillVisitsForTesting() { return SpillTracker::visits(); }

bool View::updateTracking() {
    const bool track = castsShadow() || (!m_clips && !contentSpill().isEmpty());
    if (track == m_tracked)
        return false;
    SpillTracker* tracker = SpillTracker::instance();
    if (!tracker)
        return false;
    track ? tracker->add(this) : tracker->remove(this);
    m_tracked = track;
    return true;
}

void View::spillChanged() {
    m_shadowBounds.reset();
    const bool wasTracked = m_tracked;
    updateTracking();
    if (wasTracked || m_tracked)
        invalidateSpill();
    update();
}

void View::invalidateSpill() {
    if (!(m_tracked && isVisible()) && (!m_shownWindow || m_shownSpill.isEmpty())) {
        // Neither shown before nor now.
        m_shownWindow = nullptr;
        m_shownSpill = {};
        return;
    }
    QWidget* top = window();
    QRect now;
    if (m_tracked && top != this && isVisible())
        now = spillRect().toAlignedRect().translated(mapTo(top, QPoint(0, 0)));
    if (m_shownWindow && !m_shownSpill.isEmpty() && (m_shownWindow != top || m_shownSpill != now))
        m_shownWindow->update(m_shownSpill);
    if (!now.isEmpty())
        top->update(now);
    m_shownWindow = now.isEmpty() ? nullptr : top;
    m_shownSpill = now;
}

void View::resolveLayerColors() {
    if (m_backgroundSource.isValid())
        m_background = m_backgroundSource.resolve(this);
    if (m_borderSource.isValid())
        m_borderColor = m_borderSource.resolve(this);
    if (m_shadowSource.isValid()) {
        m_shadowColor = m_shadowSource.resolve(this);
        spillChanged();
    }
}

void View::draw(QPainter&) {}

void View::paintShadow(QPainter& painter) {
    if (!castsShadow())
        return;
    QColor color = m_shadowColor;
    color.setAlphaF(float(std::clamp(m_shadowOpacity * m_shadowColor.alphaF(), 0.0, 1.0)));
    const QPainterPath shape = shadowShape();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    if (m_shadowImage.isNull() || shape != m_shadowShape || color != m_shadowDrawnColor ||
        m_shadowRadius != m_shadowDrawnRadius || m_shadowImage.devicePixelRatio() != dpr) {
        const Shadows::Image shadow = Shadows::render(shape, m_shadowRadius, color, dpr);
        m_shadowImage = shadow.image;
        m_shadowOrigin = shadow.origin;
        m_shadowShape = shape;
        m_shadowDrawnColor = color;
        m_shadowDrawnRadius = m_shadowRadius;
    }
    if (!m_shadowImage.isNull())
        painter.drawImage(m_shadowOrigin + m_shadowOffset, m_shadowImage);
}

void View::paintDescendantSpills(QPainter& painter, const QRegion& exposed) {
    if (children().isEmpty())
        return;
    SpillTracker* tracker = SpillTracker::existing();
    if (!tracker)
        return;
    // Copied: drawing must not see the list change under it.
    const QList<View*> views = tracker->viewsInside(this);
    for (View* view : views) {
        ++SpillTracker::visits();
        if (view == this || view->m_clips || !isAncestorOf(view) || !view->isVisibleTo(this))
            continue;
        const QPoint origin = view->mapTo(this, QPoint(0, 0));
        const QRect spill = view->spillRect().toAlignedRect().translated(origin);
        // Most of a long list lies outside what is painted.
        if (!exposed.intersects(spill))
            continue;
        // Each pixel belongs to the deepest View whose rectangle holds it; an
        // ancestor that clips ends the spill at its edge.
        QRegion covered;
        QRect clip = rect();
        double opacity = 1;
        for (QWidget* widget = view; widget != this; widget = widget->parentWidget()) {
            const QRect area(widget->mapTo(this, QPoint(0, 0)), widget->size());
            if (auto* between = qobject_cast<View*>(widget)) {
                covered += area;
                opacity *= between->m_layerOpacity * between->m_alpha;
                if (between != view && between->m_clips)
                    clip &= area;
            } else if (isScrollViewport(widget)) {
                clip &= area;
            }
        }
        const QRegion region = (QRegion(spill & clip) - covered) & exposed;
        if (region.isEmpty() || opacity <= 0)
            continue;
        painter.save();
        painter.setClipRegion(region);
        painter.translate(origin);
        painter.setOpacity(opacity);
        view->paintShadow(painter);
        if (!view->contentSpill().isEmpty())
            view->draw(painter);
        painter.restore();
    }
}

void View::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The shadow lies under the layer; what reaches past the rectangle the ancestors draw.
    paintShadow(painter);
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
    paintDescendantSpills(painter, event->region());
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
    case QEvent::Resize:
        // What lies beyond the rectangle may grow or shrink with it.
        if (updateTracking())
            invalidateSpill();
        break;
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
