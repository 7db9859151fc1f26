#pragma once

#include "ui/theme/top_pinned_clip_view.h"

class FlippedView;
class QVBoxLayout;

// The scrolling list of a screen: a top-pinned scroll view without background
// whose document holds one content view, replaced at every rebuild. The scroll
// view itself stays, so a rebuild keeps the user's place: the vertical offset
// carries over and is clamped to the new content once that is laid out (a new
// search is the exception: ScreenView::followListQuery).
class ScreenScrollView : public TopPinnedClipView {
    Q_OBJECT

public:
    explicit ScreenScrollView(QWidget* parent = nullptr);

    // A new list filling `screen` 22 in from its sides, `top` below its top,
    // down to its bottom.
    static ScreenScrollView* install(QWidget* screen, int top);

    FlippedView* document() const { return m_document; }
    QWidget* content() const { return m_content; }

    // Takes `content` in place of the current one. The old content is hidden,
    // detached and deleted later, since one of its views may be handling the
    // click that asked for the rebuild.
    void setContent(QWidget* content);

private:
    FlippedView* m_document = nullptr;
    QVBoxLayout* m_documentLayout = nullptr;
    QWidget* m_content = nullptr;
};
