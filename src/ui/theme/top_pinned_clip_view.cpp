/*
 * Keeps QScrollArea's scrolling but takes over where the document sits and how far it scrolls.
 * fitDocument sizes the document to the viewport's width and its layout's height; applyInsets
 * widens the scroll bar's range by the content insets; placeDocument puts the document's top the
 * top inset below the viewport's top, minus the scroll value; placeScroller shrinks the scroll
 * bar's container by the scroller insets. The base class resets the range in its own event, resize
 * and filter handling, so each override saves the value, lets the base run first, and then applies
 * the insets again. m_placingScroller and m_fitting stop re-entry from the moves and resizes these
 * calls cause.
 */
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
    // Watching the viewport shows when a new document is added to it.
    viewport()->installEventFilter(this);
    setAutoFillBackground(false);
    // The scroll bar sits in a container the base class places; it is moved
    // out of the scroller insets each time that happens.
    if (QWidget* container = verticalScrollBar()->parentWidget(); container && container != this)
        container->installEventFilter(this);
}

void TopPinnedClipView::setContentInsets(const QMargins& insets) {
    m_contentInsets = insets;
    // The current value is kept, clamped to the new range.
    applyInsets(verticalScrollBar()->value());
}

void TopPinnedClipView::setScrollerInsets(const QMargins& insets) {
    m_scrollerInsets = insets;
    placeScroller();
}

void TopPinnedClipView::applyInsets(std::optional<int> value) {
    QWidget* document = widget();
    if (!document)
        return;
    QScrollBar* bar = verticalScrollBar();
    // Example: a document 500 high with insets 10 and 60 in a viewport 400 high gives extent 570
    // and maximum 170. A document 300 high gives 370 and maximum 0.
    const int extent = document->height() + m_contentInsets.top() + m_contentInsets.bottom();
    const int maximum = std::max(0, extent - viewport()->height());
    if (bar->maximum() != maximum)
        bar->setRange(0, maximum);
    if (value)
        bar->setValue(std::clamp(*value, 0, maximum));
    placeDocument();
}

void TopPinnedClipView::placeDocument() {
    if (QWidget* document = widget())
        document->move(document->x(), m_contentInsets.top() - verticalScrollBar()->value());
}

void TopPinnedClipView::placeScroller() {
    QWidget* container = verticalScrollBar()->parentWidget();
    if (!container || container == this || m_placingScroller)
        return;
    m_placingScroller = true;
    // The bar spans the viewport's height less both insets, never negative, starting the top inset
    // below the viewport's top.
    const int top = viewport()->y() + m_scrollerInsets.top();
    const int height = std::max(0, viewport()->height() - m_scrollerInsets.top() - m_scrollerInsets.bottom());
    const QRect wanted(container->x(), top, container->width(), height);
    if (container->geometry() != wanted)
        container->setGeometry(wanted);
    m_placingScroller = false;
}

void TopPinnedClipView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    // The base moves the document by the scroll delta; placing it again from the bar's value keeps
    // the top inset.
    placeDocument();
}

bool TopPinnedClipView::event(QEvent* event) {
    // The base class works out its scroll range again here, without the insets.
    const bool rangeChanges = event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange;
    // The value is saved before the base resets the range, then restored, clamped, by applyInsets.
    const int value = verticalScrollBar()->value();
    const bool handled = QScrollArea::event(event);
    if (rangeChanges) {
        applyInsets(value);
        placeScroller();
    }
    return handled;
}

// Example: a document 370 high in a clip 400 high moves the top to 0. A taller document, or no
// document, leaves the rectangle unchanged.
QRectF TopPinnedClipView::constrainBoundsRect(const QRectF& proposed, std::optional<double> documentHeight,
                                              double clipHeight) {
    QRectF rect = proposed;
    if (documentHeight && *documentHeight <= clipHeight)
        rect.moveTop(0);
    return rect;
}

void TopPinnedClipView::fitDocument() {
    QWidget* document = widget();
    // The filter follows the current document: it is taken off the old one and put on the new one.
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
        // Activating first makes the layout's size answers current.
        layout->activate();
        // Height-for-width is used when the layout supports it, otherwise the size hint, in both
        // cases clamped to the layout's minimum and maximum. Without a layout, the document keeps
        // its height.
        height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
        height = std::clamp(height, layout->totalMinimumSize().height(), layout->totalMaximumSize().height());
    }
    if (document->size() != QSize(width, height))
        document->resize(width, height);
    m_fitting = false;
    // Runs after the guard is cleared, with the document at its new size.
    pinIfShort();
}

void TopPinnedClipView::pinIfShort() {
    // The height includes both content insets, matching the extent that applyInsets uses.
    const std::optional<double> documentHeight =
        widget() ? std::optional<double>(widget()->height() + m_contentInsets.top() + m_contentInsets.bottom())
                 : std::nullopt;
    QScrollBar* bar = verticalScrollBar();
    const QRectF visible(0, bar->value(), viewport()->width(), viewport()->height());
    const QRectF pinned = constrainBoundsRect(visible, documentHeight, viewport()->height());
    // The bar is moved only when pinning changes the top.
    if (pinned.top() != visible.top())
        bar->setValue(int(pinned.top()));
}

void TopPinnedClipView::resizeEvent(QResizeEvent* event) {
    // The base runs first, then the insets with the saved value, then the document is fitted to
    // the new width, and finally the scroller is placed.
    const int value = verticalScrollBar()->value();
    QScrollArea::resizeEvent(event);
    applyInsets(value);
    fitDocument();
    placeScroller();
}

bool TopPinnedClipView::eventFilter(QObject* watched, QEvent* event) {
    // The base places the scroll bar's container, so every move, resize or show of it is
    // corrected.
    if (watched == verticalScrollBar()->parentWidget() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeScroller();
    // The base class sets the range again when the document resizes.
    if (watched == m_watched && event->type() == QEvent::Resize) {
        const int value = verticalScrollBar()->value();
        // The base resets the range for the document's new size before the insets are applied
        // again with the saved value.
        const bool handled = QScrollArea::eventFilter(watched, event);
        applyInsets(value);
        return handled;
    }
    // The document's layout asks again when its content changes.
    if (watched == m_watched && event->type() == QEvent::LayoutRequest)
        fitDocument();
    // A new document arrives in the viewport before the scroll area has
    // finished taking it: fit it once that is done.
    if (watched == viewport() && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &TopPinnedClipView::fitDocument, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}
