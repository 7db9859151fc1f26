#include "ui/theme/top_pinned_clip_view.h"

#include <QResizeEvent>
#include <QScrollBar>

TopPinnedClipView::TopPinnedClipView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

QRectF TopPinnedClipView::constrainBoundsRect(const QRectF& proposed, std::optional<double> documentHeight,
                                              double clipHeight) {
    QRectF rect = proposed;
    if (documentHeight && *documentHeight <= clipHeight)
        rect.moveTop(0);
    return rect;
}

void TopPinnedClipView::pinIfShort() {
    const std::optional<double> documentHeight = widget() ? std::optional<double>(widget()->height()) : std::nullopt;
    QScrollBar* bar = verticalScrollBar();
    const QRectF visible(0, bar->value(), viewport()->width(), viewport()->height());
    const QRectF pinned = constrainBoundsRect(visible, documentHeight, viewport()->height());
    if (pinned.top() != visible.top())
        bar->setValue(int(pinned.top()));
}

void TopPinnedClipView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    pinIfShort();
}
