/*
 * Shows one CacheItem as a stack of widgets placed by hand inside a FlippedView document that a
 * TopPinnedClipView scrolls, or a centred placeholder when there is no item. reload removes the
 * old stack, then builds the badge, name, safety pill, four headed sections and a button row,
 * recording the spacing that follows each view. layoutContent then places them, and it runs again
 * whenever the view or the scroll viewport is resized. Reveal and Never touch pass a copy of the
 * item to the owner's callbacks. draw fills the column with only its bottom-right corner rounded.
 */
#include "ui/window/inspector_view.h"

#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/pill_label.h"
#include "ui/theme/theme.h"
#include "ui/theme/top_pinned_clip_view.h"
#include "ui/window/view_removal.h"

#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

constexpr int kInset = 18;
constexpr int kTop = 20;
constexpr int kSpacing = 6;
constexpr int kSectionSpacing = 14;
constexpr int kButtonSpacing = 8;

// Section headers are upper-cased, 11 point, and letter-spaced by 0.88.
TextLabel* sectionHeader(const QString& title) {
    TextLabel* label = makeLabel(title.toUpper(), 11, FontWeight::semibold, Theme::Colors::muted());
    label->setFont(Fonts::withKerning(label->font(), 0.88));
    return label;
}

} // namespace

// layoutContent at the end places the placeholder, because m_item starts empty.
InspectorView::InspectorView(QWidget* parent) : View(parent) {
    // The fill is drawn, with the panel's corner (see draw).
    setCornerRadius(0);
    setBorder(0);

    m_scroll = new TopPinnedClipView(this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_document = new FlippedView();
    m_scroll->setWidget(m_document);
    // A scroller that comes or goes changes the width the stack is laid out in.
    m_scroll->viewport()->installEventFilter(this);
    // A one-pixel line down the left edge, placed in layoutContent; made after the scroll view, so
    // it is stacked above it.
    m_hairline = new View(this);
    m_hairline->setLayerBackground(Theme::Colors::separator());
    m_placeholder =
        makeLabel(QStringLiteral("Select an item"), 13, FontWeight::regular, Theme::Colors::muted(), Qt::AlignHCenter);
    // Parented to the column rather than the document, so it is centred in the visible area and
    // never scrolls.
    m_placeholder->setParent(this);
    layoutContent();
}

void InspectorView::reload(const std::optional<CacheItem>& item) {
    // Two empty optionals compare equal, as do two equal items, so a repeat call leaves the
    // existing buttons and scroll position alone.
    if (item == m_item)
        return;
    m_item = item;
    // One of them may be the button whose click led here.
    for (QWidget* view : std::as_const(m_stack))
        ViewRemoval::removeLater(view);
    // The spacing list is cleared with the stack, because layoutContent reads both by the same
    // index.
    m_stack.clear();
    m_spacingAfter.clear();
    // Cleared so that layoutContent, which runs before the new row exists, never measures buttons
    // that are being removed.
    m_buttonRow = nullptr;
    m_revealButton = nullptr;
    m_neverButton = nullptr;

    m_placeholder->setVisible(!m_item);
    if (!m_item) {
        layoutContent();
        return;
    }

    const CacheItem& shown = *m_item;
    // Parents each view to the document and records the gap after it: 6 within a section, and
    // kSectionSpacing (14) where a section ends.
    const auto add = [this](QWidget* view, int spacingAfter = kSpacing) {
        view->setParent(m_document);
        m_stack.append(view);
        m_spacingAfter.append(spacingAfter);
    };

    // Builder findings take the Builders screen's badge; every other group takes the Clean badge.
    const AppScreen badgeScreen = shown.group() == CleanGroup::builders ? AppScreen::builders : AppScreen::clean;
    add(makeScreenBadge(badgeScreen, 40));
    add(makeLabel(shown.name, 18, FontWeight::semibold, Theme::Colors::text()));
    // The pill's second argument is true only for safe items.
    add(new PillLabel(label(shown.safety), shown.safety == CacheSafety::safe), kSectionSpacing);
    add(sectionHeader(QStringLiteral("What it is")));
    add(makeMultilineLabel(shown.detail, 13, FontWeight::regular, Theme::Colors::text()), kSectionSpacing);
    add(sectionHeader(QStringLiteral("Will it come back?")));
    add(makeMultilineLabel(shown.willComeBack, 13, FontWeight::regular, Theme::Colors::text()), kSectionSpacing);
    add(sectionHeader(QStringLiteral("Size")));
    add(makeLabel(shown.formattedSize(), 13, FontWeight::medium, Theme::Colors::text()), kSectionSpacing);
    add(sectionHeader(QStringLiteral("Where it lives")));
    TextLabel* path = makeMultilineLabel(shown.path, 11, FontWeight::regular, Theme::Colors::text());
    path->setFont(Fonts::monospaced(11));
    add(path);

    // The row has no layout; layoutContent places both buttons and sizes the row to fit them.
    m_buttonRow = new QWidget();
    m_revealButton = makeGhostButton(QStringLiteral("Reveal in Finder"));
    m_revealButton->setCompact(true);
    m_revealButton->setParent(m_buttonRow);
    connect(m_revealButton, &PillButton::clicked, this, [this] { reveal(); });
    m_neverButton = makeGhostButton(QStringLiteral("Never touch"));
    m_neverButton->setCompact(true);
    m_neverButton->setParent(m_buttonRow);
    connect(m_neverButton, &PillButton::clicked, this, [this] { neverTouch(); });
    add(m_buttonRow);

    // Views are placed before they are shown, so none appears first at its default geometry.
    layoutContent();
    for (QWidget* view : std::as_const(m_stack))
        view->show();
}

void InspectorView::reveal() {
    if (!m_item || !onReveal)
        return;
    const CacheItem item = *m_item; // the callback may lead to a reload
    onReveal(item);
}

// Guarded and copied for the same reason as reveal.
void InspectorView::neverTouch() {
    if (!m_item || !onNever)
        return;
    const CacheItem item = *m_item;
    onNever(item);
}

void InspectorView::draw(QPainter& painter) {
    const QRectF bounds = rect();
    // The radius is capped at half the shorter side so the arc fits; a 300×30 column gets r =
    // min(20, 15) = 15.
    const double r = std::min(kPanelCornerRadius, std::min(bounds.width(), bounds.height()) / 2);
    QPainterPath fill;
    fill.moveTo(bounds.topLeft());
    fill.lineTo(bounds.topRight());
    fill.lineTo(bounds.right(), bounds.bottom() - r);
    // Runs clockwise from the right edge to the bottom edge, rounding only the bottom-right
    // corner; the other three corners stay square.
    fill.arcTo(QRectF(bounds.right() - 2 * r, bounds.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    fill.lineTo(bounds.bottomLeft());
    fill.closeSubpath();
    painter.fillPath(fill, Theme::Colors::contentAlt().resolve(this));
}

void InspectorView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutContent();
}

bool InspectorView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutContent();
    // The base result is returned, so the viewport still receives its resize.
    return View::eventFilter(watched, event);
}

TextLabel* InspectorView::placeholder() const { return m_item ? nullptr : m_placeholder; }

void InspectorView::layoutContent() {
    // Placing the scroll view and resizing the document can resize the viewport, whose filter
    // calls back here; the flag stops that re-entry, and the rollback clears it on every return.
    if (m_layingOut)
        return;
    const QScopedValueRollback guard(m_layingOut, true);
    m_hairline->setGeometry(0, 0, 1, height());
    m_scroll->setGeometry(rect());
    // The viewport's width, which shrinks when a scroll bar appears, not the column's width.
    const int documentWidth = m_scroll->viewport()->width();
    if (!m_item) {
        const int h = m_placeholder->sizeHint().height();
        // The placeholder spans the full width less the insets and sits midway down; a zero-height
        // document leaves nothing to scroll.
        m_placeholder->setGeometry(kInset, (height() - h) / 2, std::max(0, width() - 2 * kInset), h);
        m_document->resize(documentWidth, 0);
        return;
    }
    // With a 292-pixel viewport, views get 292 − 2 × 18 = 256 pixels.
    const int stackWidth = std::max(0, documentWidth - 2 * kInset);
    if (m_buttonRow) {
        // The buttons sit side by side at their hint sizes, 8 apart; hints of 120 and 100 give a
        // row 228 wide.
        const QSize reveal = m_revealButton->sizeHint();
        const QSize never = m_neverButton->sizeHint();
        m_revealButton->setGeometry(0, 0, reveal.width(), reveal.height());
        m_neverButton->setGeometry(reveal.width() + kButtonSpacing, 0, never.width(), never.height());
        m_buttonRow->resize(reveal.width() + kButtonSpacing + never.width(), std::max(reveal.height(), never.height()));
    }
    int y = kTop;
    int bottom = kTop;
    for (qsizetype i = 0; i < m_stack.size(); ++i) {
        QWidget* view = m_stack[i];
        // The button row has no layout, so only the size set above reflects its buttons.
        QSize size = view == m_buttonRow ? m_buttonRow->size() : view->sizeHint();
        // Wrapping labels take the full stack width and the height that this width needs.
        if (view->hasHeightForWidth()) {
            size = {stackWidth, view->heightForWidth(stackWidth)};
        }
        // Leading aligned: a view no wider than its content, never wider than the stack.
        size.setWidth(std::min(size.width(), stackWidth));
        view->setGeometry(kInset, y, size.width(), size.height());
        bottom = y + size.height();
        y = bottom + m_spacingAfter[i];
    }
    // The document ends 20 pixels below the last view, so the scroll range reaches all of it.
    m_document->resize(documentWidth, bottom + kTop);
}
