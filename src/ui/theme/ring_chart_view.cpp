/*
 * Draws a two-ring donut chart with optional centred title and subtitle. The static segmentPlan
 * turns the slices into annular segments: one pass for the outer ring, which splits each slice's
 * angle among its children, then one pass for the inner ring, one segment per slice. All radii are
 * in units of a 400-unit square scaled by unitScale. draw fills each segment using the segment's
 * own alpha, then fits each centre text inside the ring's hole by shrinking its font until its ink
 * box lies within textRadius.
 */
#include "ui/theme/ring_chart_view.h"

#include "platform/ui/fonts.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Ring radii in chart units: the outer ring runs from 132 to 188 and the inner ring from 56 to
// 124.
constexpr double kOuterInner = 132;
constexpr double kOuterOuter = 188;
// Angle, in radians, trimmed from each end of a segment so that neighbours are separated by a
// small gap.
constexpr double kOuterTrim = 0.006;
constexpr double kInnerInner = 56;
constexpr double kInnerOuter = 124;
constexpr double kInnerTrim = 0.012;
constexpr double kTop = -std::numbers::pi / 2;
constexpr double kTextAir = 6; // between the centre texts and the ring, in chart units
constexpr double kTitleKerning = -0.03;
constexpr double kSubtitleSize = 13;
// fittedSize never goes below this size, even when the text still does not fit.
constexpr double kSmallestFit = 1;

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Angles grow clockwise on screen; Qt's arcs count degrees counter-clockwise.
QPainterPath segmentPath(const QPointF& c, const RingChartView::Segment& s) {
    const auto at = [&](double angle, double r) {
        return QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    };
    const auto box = [&](double r) { return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r); };
    // The sweep is positive for a clockwise segment. Each arc direction is negated to match Qt's
    // counter-clockwise degrees.
    const double sweep = degrees(s.endAngle - s.startAngle);
    QPainterPath path;
    // The outline runs clockwise along the outer arc, then inward, then back along the inner arc,
    // and closes into a ring sector.
    path.moveTo(at(s.startAngle, s.outerRadius));
    path.arcTo(box(s.outerRadius), -degrees(s.startAngle), -sweep);
    path.lineTo(at(s.endAngle, s.innerRadius));
    path.arcTo(box(s.innerRadius), -degrees(s.endAngle), sweep);
    path.closeSubpath();
    return path;
}

} // namespace

RingChartView::RingChartView(QWidget* parent) : View(parent) {}

void RingChartView::setSlices(const QList<Slice>& slices) {
    m_slices = slices;
    update();
}

void RingChartView::setCenterTitle(const QString& title) {
    m_centerTitle = title;
    update();
}

void RingChartView::setCenterSubtitle(const QString& subtitle) {
    m_centerSubtitle = subtitle;
    update();
}

void RingChartView::setHighlightIndex(int index) {
    m_highlightIndex = index;
    update();
}

void RingChartView::setShowOuterDetail(bool show) {
    m_showOuterDetail = show;
    update();
}

double RingChartView::unitScale(const QSizeF& bounds) {
    // For example, 404×404 bounds give 400/400 = 1, 204×304 give 0.5, and bounds under 4 give 0.
    return std::max(0.0, std::min(bounds.width() - 4, bounds.height() - 4)) / 400.0;
}

// 0.95·56·s is clamped to the range 22…32. At s = 1 that gives 32; at s = 0.5 it gives 26.6.
double RingChartView::titleFontSize(double s) { return std::max(22.0, std::min(32.0, 0.95 * 56 * s)); }

QList<RingChartView::Segment> RingChartView::segmentPlan(const QList<Slice>& slices, int highlightIndex,
                                                         bool showOuterDetail, double s) {
    const double pi2 = 2 * std::numbers::pi;
    double total = 0;
    for (const Slice& slice : slices)
        total += slice.weight;
    // The small divisor guards against a zero total. Zero weights then give zero sweeps, which the
    // trimming drops, so nothing is drawn.
    const double divisor = std::max(total, 0.0001);
    const auto sweep = [&](const Slice& slice) { return slice.weight / divisor * pi2; };

    QList<Segment> plan;
    double running = kTop;
    for (int j = 0; j < int(slices.size()); ++j) {
        const Slice& slice = slices[j];
        const double sweepJ = sweep(slice);
        // Children share their parent's sweep in proportion to their own weights, starting where
        // the parent starts.
        if (!slice.children.isEmpty()) {
            double childTotal = 0;
            for (const auto& child : slice.children)
                childTotal += child.first;
            const double childDivisor = std::max(childTotal, 0.0001);
            double c = running;
            for (int k = 0; k < int(slice.children.size()); ++k) {
                const double d = c + slice.children[k].first / childDivisor * sweepJ;
                const double from = c + kOuterTrim;
                const double to = d - kOuterTrim;
                // A part narrower than twice the trim would come out reversed, so it is skipped;
                // the running angle still advances past it.
                if (to > from) {
                    // Alpha is 0.18 with detail off and 0.78 otherwise. The highlighted slice's
                    // parts fade from 0.95 by 0.06 per child down to 0.7, so k = 0 gives 0.95 and
                    // k = 5 gives 0.7.
                    double alpha = 0.78;
                    if (!showOuterDetail)
                        alpha = 0.18;
                    else if (j == highlightIndex)
                        alpha = std::max(0.7, 0.95 - 0.06 * k);
                    plan.append(
                        {true, j, k, from, to, kOuterInner * s, kOuterOuter * s, slice.children[k].second, alpha});
                }
                c = d;
            }
        }
        running += sweepJ;
    }
    // The inner ring is planned only after every outer segment, which gives the outer-first order
    // that draw paints in.
    double b = kTop;
    for (int j = 0; j < int(slices.size()); ++j) {
        const double e = b + sweep(slices[j]);
        const double from = b + kInnerTrim;
        const double to = e - kInnerTrim;
        if (to > from)
            plan.append({false, j, -1, from, to, kInnerInner * s, kInnerOuter * s, slices[j].color,
                         j == highlightIndex ? 1.0 : 0.78});
        b = e;
    }
    return plan;
}

void RingChartView::draw(QPainter& painter) {
    // The centre is taken from the bounds inset by 2, matching the 4 that unitScale subtracts.
    const QRectF inset = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QPointF c = inset.center();
    const double s = unitScale(size());
    painter.setPen(Qt::NoPen);
    for (const Segment& segment : segmentPlan(m_slices, m_highlightIndex, m_showOuterDetail, s)) {
        // The segment's alpha replaces the colour's own.
        QColor color = segment.color;
        // Any alpha the slice colour already had is overwritten.
        color.setAlphaF(float(segment.alpha));
        painter.fillPath(segmentPath(c, segment), color);
    }

    const double f = titleFontSize(s);
    const double radius = textRadius(s);
    const Appearance appearance = effectiveAppearance();
    const auto drawCentred = [&](const QString& text, const QFont& font, double bottom, const QColor& color) {
        const QFontMetricsF metrics(font);
        const double w = metrics.horizontalAdvance(text);
        painter.setFont(font);
        painter.setPen(color);
        // The baseline is lifted by the descent so that the bottom of the text's box sits `bottom`
        // below the centre.
        painter.drawText(QPointF(c.x() - w / 2, c.y() + bottom - metrics.descent()), text);
    };
    if (!m_centerTitle.isEmpty()) {
        // The text's box ends 2 points above the centre.
        const double size = fittedSize(m_centerTitle, f, FontWeight::bold, kTitleKerning, -2, radius);
        drawCentred(m_centerTitle, Fonts::withKerning(Fonts::system(size, FontWeight::bold), kTitleKerning * size), -2,
                    Theme::Colors::text().resolve(appearance));
    }
    if (!m_centerSubtitle.isEmpty()) {
        // Its distance follows the title's specified size, even when the title shrank.
        const double size = fittedSize(m_centerSubtitle, kSubtitleSize, FontWeight::regular, 0, 0.72 * f, radius);
        drawCentred(m_centerSubtitle, Fonts::system(size, FontWeight::regular), 0.72 * f,
                    Theme::Colors::muted().resolve(appearance));
    }
}

// At s = 1 this is (56 − 6) = 50 units, which is the inner ring's hole minus the gap.
double RingChartView::textRadius(double s) { return std::max(0.0, (kInnerInner - kTextAir) * s); }

double RingChartView::fittedSize(const QString& text, double size, FontWeight weight, double kerningPerPoint,
                                 double bottom, double radius) {
    const auto fits = [&](double candidate) {
        const QFont font = Fonts::withKerning(Fonts::system(candidate, weight), kerningPerPoint * candidate);
        const QFontMetricsF metrics(font);
        QPainterPath ink;
        // The text is placed relative to the centre exactly as drawCentred places it, with the
        // centre at the origin, so the corner test matches what is drawn.
        ink.addText(QPointF(-metrics.horizontalAdvance(text) / 2, bottom - metrics.descent()), font, text);
        const QRectF box = ink.boundingRect();
        const auto inside = [&](const QPointF& p) { return std::hypot(p.x(), p.y()) <= radius; };
        return inside(box.topLeft()) && inside(box.topRight()) && inside(box.bottomLeft()) && inside(box.bottomRight());
    };
    double candidate = size;
    // The size shrinks in half-point steps, so a 32-point title that first fits at 27.5 takes ten
    // tries.
    while (candidate > kSmallestFit && !fits(candidate))
        candidate = std::max(kSmallestFit, candidate - 0.5);
    return candidate;
}
