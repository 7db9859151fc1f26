#include "ui/window/screen_scroll_view.h"

#include "ui/theme/flipped_view.h"
#include "ui/window/view_removal.h"

#include <QVBoxLayout>

ScreenScrollView::ScreenScrollView(QWidget* parent) : TopPinnedClipView(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_document = new FlippedView();
    m_documentLayout = new QVBoxLayout(m_document);
    m_documentLayout->setContentsMargins(0, 0, 0, 0);
    m_documentLayout->setSpacing(0);
    setWidget(m_document);
}

ScreenScrollView* ScreenScrollView::install(QWidget* screen, int top) {
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(22, top, 22, 0);
    auto* scroll = new ScreenScrollView();
    layout->addWidget(scroll);
    return scroll;
}

void ScreenScrollView::setContent(QWidget* content) {
    // Both changes are made before the document is laid out again, so the
    // offset is clamped once, to the new content, and never passes through 0.
    ViewRemoval::removeLater(m_content);
    m_content = content;
    if (content) {
        m_documentLayout->addWidget(content, 0, Qt::AlignTop);
        // Shown now rather than when the layout gets to it: a layout counts a
        // view not yet shown as empty, and would lay out a document of height 0.
        content->show();
    }
}
