/*
 * Lays out and paints the slices as segments in a capsule, finds the segment under the pointer and
 * floats a SegmentBarTipView above it. The static sliceRects, hitSlice and tipFrame do the
 * geometry without a widget, and the member overloads feed them the current slices and size. Hover
 * calls pass through trackPointer to showTip or hideTip. The tip is a child of the window, not the
 * bar, so anchorTip places it again when the bar moves or resizes, and when any view between the
 * bar and the window does, through filters from watchAncestors. hideTip deletes the tip, and the
 * next showTip creates a new one.
 */
#include "ui/theme/segment_bar_view.h"

#include "engine/app_format.h"
#include "platform/ui/shapes.h"
#include "ui/theme/segment_bar_tip_view.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// This gap is taken out of the width of each segment except the last shown one.
constexpr double kGap = 2;
// Minimum widths keep a tiny slice visible. Free space gets the wider floor.
constexpr double kMinimumFree = 8;
constexpr double kMinimumOther = 3;
// The tip's bottom lies kTipLift above the anchor, and the tip is kept kTipMargin away from both
// side edges of the window.
constexpr double kTipLift = 10;
constexpr double kTipMargin = 8;
} // namespace

SegmentBarView::SegmentBarView(QWidget* parent) : View(parent) { setHoverTracking(true); }

SegmentBarTipView* SegmentBarView::tipView() const { return m_tip; }

// m_tip is a QPointer, so a tip that was already destroyed along with its window is null here.
SegmentBarView::~SegmentBarView() {
    // The tip lives in the window's content view, not under the bar.
    if (m_tip)
        m_tip->deleteLater();
}

// The hovered index may now name another slice or none at all, so the tip is dropped.
void SegmentBarView::setSlices(const QList<Slice>& slices) {
    m_slices = slices;
    update();
    hideTip();
}

// Returns one rectangle per slice, in the same order. Worked example: width 200 with three slices
// of 100, 50 and 50 bytes gives 98 at x 0, 48 at x 100, and 50 at x 150 for the last one, ending
// at 200. The minimums can push the segments past the bar's width.
QList<QRectF> SegmentBarView::sliceRects(const QList<Slice>& slices, const QSizeF& bounds) {
    // Only positive sizes count: a negative one would shrink the share of every other.
    const auto shown = [](const Slice& slice) { return slice.bytes > 0; };
    double total = 0;
    qsizetype lastShown = -1;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        if (shown(slices[i])) {
            total += double(slices[i].bytes);
            lastShown = i;
        }
    }
    // Avoids dividing by zero. When no slice is shown, the loop below yields only empty rectangles
    // anyway.
    const double divisor = std::max(total, 0.0001);
    QList<QRectF> rects;
    rects.reserve(slices.size());
    double x = 0;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        const Slice& slice = slices[i];
        if (!shown(slice)) {
            // Hidden slices keep an empty rectangle so that indices still match m_slices.
            rects.append(QRectF(0, 0, 0, 0));
            continue;
        }
        const double w = double(slice.bytes) / divisor * bounds.width();
        const double minimum = slice.isFree ? kMinimumFree : kMinimumOther;
        const bool last = i == lastShown;
        const double width = last ? std::max(minimum, w) : std::max(minimum, w - kGap);
        rects.append(QRectF(x, 0, width, bounds.height()));
        x += width + (last ? 0 : kGap);
    }
    return rects;
}

QList<QRectF> SegmentBarView::sliceRects() const { return sliceRects(m_slices, size()); }

// Empty rectangles have zero height, so they never match, even after widening. Where widened
// rectangles overlap, the lower index wins.
std::optional<int> SegmentBarView::hitSlice(const QList<QRectF>& rects, const QSizeF& bounds, const QPointF& point) {
    // Half-open rectangles: each contains its left edge, not its right one.
    const auto contains = [](double lo, double length, double v) { return v >= lo && v < lo + length; };
    if (!contains(0, bounds.width(), point.x()) || !contains(0, bounds.height(), point.y()))
        return std::nullopt;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        // Widened by a point each side so the 2-point gaps always belong to a neighbour.
        const QRectF r = rects[i].adjusted(-1, 0, 1, 0);
        if (contains(r.x(), r.width(), point.x()) && contains(r.y(), r.height(), point.y()))
            return int(i);
    }
    return std::nullopt;
}

std::optional<int> SegmentBarView::hitSlice(const QPointF& point) const {
    return hitSlice(sliceRects(), size(), point);
}

// Centres the tip on the anchor, then clamps it. Example: a tip 80 wide in a host 150 wide gives x
// 60 for an anchor at 100, and 62 for an anchor at 140. Because the left margin is applied last,
// it wins when the host is narrower than the tip plus 16. An anchor at y 50 with a tip 49 high
// puts the tip's top at -9.
QRectF SegmentBarView::tipFrame(const QPointF& anchor, const QSizeF& tipSize, double hostWidth) {
    double x = anchor.x() - tipSize.width() / 2;
    x = std::min(x, hostWidth - tipSize.width() - kTipMargin);
    x = std::max(x, kTipMargin);
    return {x, anchor.y() - kTipLift - tipSize.height(), tipSize.width(), tipSize.height()};
}

void SegmentBarView::draw(QPainter& painter) {
    const QRectF b = rect();
    // Clipping to the capsule rounds the outer ends of the first and last segments. The track fill
    // shows through the gaps.
    painter.setClipPath(Shapes::capsule(b));
    painter.fillRect(b, MapPalette::mapCut());
    const QList<QRectF> rects = sliceRects();
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        if (rects[i].isEmpty())
            continue;
        // A free slice ignores its own color and uses the palette's free colour.
        painter.fillRect(rects[i], m_slices[i].isFree ? MapPalette::mapFree() : m_slices[i].color);
    }
}

void SegmentBarView::showTip(int index) {
    // An index outside the slices is ignored and leaves any shown tip as it is.
    if (index < 0 || index >= m_slices.size())
        return;
    const bool fresh = !m_tip;
    if (fresh)
        m_tip = new SegmentBarTipView();
    // The labels are refilled only for a new tip or a different slice. Moving within one segment
    // only places the tip again.
    if (fresh || m_hoverIndex != index) {
        const Slice& slice = m_slices[index];
        m_tip->setContent(slice.name, AppFormat::mapSize(slice.bytes));
    }
    m_hoverIndex = index;
    anchorTip();
}

void SegmentBarView::anchorTip() {
    if (!m_tip || !m_hoverIndex)
        return;
    QWidget* host = window();
    // A bar that is its own window, or has none, leaves the tip unparented and hidden.
    if (!host || host == this)
        return; // no window to float in: the tip stays out of sight
    const QRectF segment = sliceRects().at(*m_hoverIndex);
    if (m_tip->parentWidget() != host)
        m_tip->setParent(host);
    // The anchor is the middle of the segment's top edge, in window coordinates.
    const QPointF anchor = mapTo(host, QPointF(segment.center().x(), 0));
    const QRectF frame = tipFrame(anchor, m_tip->size(), host->width());
    m_tip->setGeometry(frame.toRect());
    // Measured from where the tip really lies: its frame is rounded to whole points.
    m_tip->setArrowOffset(anchor.x() - m_tip->x());
    m_tip->raise();
    m_tip->show();
    // The ancestor chain is collected again on each placement, so it follows any reparenting of
    // the views between the bar and the window.
    watchAncestors(true);
}

void SegmentBarView::hideTip() {
    m_hoverIndex.reset();
    watchAncestors(false);
    // The pointer is cleared so that the next showTip builds a fresh tip.
    if (m_tip) {
        m_tip->hide();
        m_tip->deleteLater();
        m_tip = nullptr;
    }
}

// Removes the filters from every widget watched before; QPointer skips any that were destroyed.
// The window itself is not watched: the tip is its child and moves with it.
void SegmentBarView::watchAncestors(bool watch) {
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    if (!watch)
        return;
    const QWidget* host = window();
    for (QWidget* widget = parentWidget(); widget && widget != host; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
    }
}

bool SegmentBarView::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_tip)
        anchorTip();
    return View::eventFilter(watched, event);
}

void SegmentBarView::trackPointer(const QPointF& position) {
    if (const auto index = hitSlice(position))
        showTip(*index);
    else
        hideTip();
}

void SegmentBarView::hoverEntered(const QPointF& position) { trackPointer(position); }

void SegmentBarView::hoverMoved(const QPointF& position) { trackPointer(position); }

void SegmentBarView::hoverExited() { hideTip(); }

// After a reparent or hide, the tip would otherwise stay floating in the old window. The bar's own
// moves and resizes place the tip again.
bool SegmentBarView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Hide: hideTip(); break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_tip)
            anchorTip();
        break;
    default: break;
    }
    return View::event(event);
}
