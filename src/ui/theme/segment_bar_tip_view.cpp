/*
 * Builds and paints the floating tip. setContent fills both labels, sizes the view around them and
 * places them; setArrowOffset moves the arrow and repaints; draw paints one path made of a rounded
 * body and a downward arrow. The bottom arrowH points of the view's height hold only the arrow, so
 * the body fills just the top h - arrowH points.
 */
#include "ui/theme/segment_bar_tip_view.h"

#include "platform/ui/fonts.h"
#include "platform/ui/shapes.h"
#include "platform/ui/text_label.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

SegmentBarTipView::SegmentBarTipView(QWidget* parent) : View(parent) {
    // Pointer events go through the tip to whatever lies beneath it, so the tip never catches the
    // pointer itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setClipsToBounds(false);
    m_titleLabel = new TextLabel(QString(), this);
    m_titleLabel->setFont(Fonts::system(12, FontWeight::semibold));
    m_titleLabel->setTextColor(QColor(Qt::white));
    m_detailLabel = new TextLabel(QString(), this);
    m_detailLabel->setFont(Fonts::system(11, FontWeight::regular));
    m_detailLabel->setTextColor(Theme::white(0.72));
    for (TextLabel* label : {m_titleLabel, m_detailLabel}) {
        label->setAlignment(Qt::AlignLeft);
        label->setLineBreak(TextLabel::LineBreak::truncateTail);
    }
}

void SegmentBarTipView::setContent(const QString& title, const QString& detail) {
    m_titleLabel->setText(title);
    m_detailLabel->setText(detail);
    const QSizeF titleSize = m_titleLabel->textSize();
    const QSizeF detailSize = m_detailLabel->textSize();
    // Worked example: title 60 wide and 14 high, detail 40 wide and 13 high gives lw 60, width
    // max(72, 80) = 80 and height 14 + 2 + 13 + 14 + 6 = 49.
    const double lw = std::max(titleSize.width(), detailSize.width());
    const double width = std::max(minimumWidth, lw + 2 * padX);
    const double height = titleSize.height() + 2 + detailSize.height() + 2 * padY + arrowH;
    resize(QSizeF(width, height).toSize());
    // y-down: the title sits padY below the top, the detail 2 points under it.
    m_titleLabel->setGeometry(QRectF(padX, padY, lw, titleSize.height()).toRect());
    m_detailLabel->setGeometry(QRectF(padX, padY + titleSize.height() + 2, lw, detailSize.height()).toRect());
}

void SegmentBarTipView::setArrowOffset(double offset) {
    m_arrowOffset = offset;
    update();
}

// The upper bound is applied last. With a width of 80, an offset of 3 gives 10 and an offset of 78
// gives 70.
double SegmentBarTipView::arrowCenter() const { return std::min(std::max(m_arrowOffset, 10.0), width() - 10.0); }

void SegmentBarTipView::draw(QPainter& painter) {
    const double w = width();
    const double h = height();
    QPainterPath path = Shapes::roundedRect(QRectF(0, 0, w, h - arrowH), 8);
    const double a = arrowCenter();
    QPolygonF arrow;
    // The arrow's base is 12 points wide and centred on the clamped offset, lying on the body's
    // bottom edge. Its tip touches the view's bottom.
    arrow << QPointF(a - 6, h - arrowH) << QPointF(a, h) << QPointF(a + 6, h - arrowH);
    path.addPolygon(arrow);
    path.closeSubpath();
    // Winding fill paints any area where the body and arrow subpaths overlap as filled rather than
    // as a hole.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, QColor::fromRgbF(0.12f, 0.12f, 0.12f, 0.92f));
    painter.strokePath(path, QPen(Theme::white(0.08), 0.5));
}
