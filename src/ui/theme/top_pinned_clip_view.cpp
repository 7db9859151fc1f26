#include "ui/theme/top_pinned_clip_view.h"

#include <QEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

TopPinnedClipView::TopPinnedClipView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A resizable scroll area stretches a short document to the viewport's height.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
    setAutoFillBackground(false);
}

QRectF TopPinnedClipView::constrainBoundsRect(const QRectF& proposed, std::optional<double> documentHeight,
                                              double clipHeight) {
    QRectF rect = proposed;
    if (documentHeight && *documentHeight <= clipHeight)
        rect.moveTop(0);
    return rect;
}

void TopPinnedClipView::fitDocument() {
    QWidget* document = widget();
    if (document != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = document;
        if (document) {
            document->installEventFilter(this);
            // The scroll area fills its document with the window colour; the
            // screens' documents are see-through and paint what they need.
            document->setAutoFillBackground(false);
        }
    }
    if (!document || m_fitting)
        return;
    m_fitting = true;
    const int width = viewport()->width();
    int height = document->height();
    if (QLayout* layout = document->layout()) {
        layout->activate();
        height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
        height = std::clamp(height, layout->totalMinimumSize().height(), layout->totalMaximumSize().height());
    }
    if (document->size() != QSize(width, height))
        document->resize(width, height);
    m_fitting = false;
    pinIfShort();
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
    fitDocument();
}

bool TopPinnedClipView::eventFilter(QObject* watched, QEvent* event) {
    // The document's layout asks again when its content changes.
    if (watched == m_watched && event->type() == QEvent::LayoutRequest)
        fitDocument();
    // A new document arrives in the viewport before the scroll area has
    // finished taking it: fit it once that is done.
    if (watched == viewport() && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &TopPinnedClipView::fitDocument, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}
