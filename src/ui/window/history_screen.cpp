/*
 * Fills the history screen from AppState's history list. With no entries it hides the scroll view
 * and centres a two-line message over the whole screen, and every resize centres it again.
 * Otherwise the scroll view gets a one-column LazyGrid of 64-pixel cards, 8 apart, each made only
 * when it nears the screen. A Restore tap goes to AppState and then refreshes at once, so the
 * card's button is redrawn disabled. fingerprint gathers every value a card shows, including
 * whether its entry is being restored.
 */
#include "ui/window/history_screen.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/theme/card_view.h"
#include "ui/theme/factories.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"
#include "ui/window/lazy_grid.h"
#include "ui/window/row_text.h"
#include "ui/window/screen_scroll_view.h"
#include "ui/window/view_removal.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Made without a parent; rebuild parents it to the screen and placeEmptyState sizes and places it.
QWidget* makeEmptyState() {
    auto* box = new QWidget();
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(makeLabel(QStringLiteral("No cleanups yet"), 18, FontWeight::semibold, Theme::Colors::text(),
                               Qt::AlignHCenter));
    TextLabel* body = makeMultilineLabel(
        QStringLiteral("When you clean, uninstall, or move large files to the Trash, it appears here."), 13,
        FontWeight::regular, Theme::Colors::muted());
    body->setAlignment(Qt::AlignHCenter);
    // At most three lines within 360 pixels, so the box's height for a given width stays bounded.
    body->setMaximumLines(3);
    body->setMaximumWidth(360);
    stack->addWidget(body, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

HistoryScreen::HistoryScreen(AppState& state, QWidget* parent) :
    FingerprintedScreen(AppScreen::history, state, parent) {
    // The scroll view must exist before build, because rebuild uses m_scroll in both branches.
    m_scroll = ScreenScrollView::install(this, 8);
    build();
}

QString HistoryScreen::fingerprint() const {
    // Entries are joined with no separator between them; within one entry the four fields are
    // separated by ':'.
    QString text;
    for (const HistoryEntry& entry : state().history()) {
        text += idText(entry.id) + QLatin1Char(':') + boolText(entry.restored) + QLatin1Char(':') +
                QString::number(entry.bytes) + QLatin1Char(':') + boolText(state().isRestoring(entry.id));
    }
    return text;
}

void HistoryScreen::restoreTap(const QString& identifier) {
    // Text that does not parse as an id gives a null QUuid, which is rejected here along with an
    // entry already being restored.
    const QUuid id = QUuid::fromString(identifier);
    if (id.isNull() || state().isRestoring(id))
        return;
    state().restoreHistoryEntry(id);
    // The pressed button shows disabled at once, not only at the window's next refresh.
    refreshFromState();
}

void HistoryScreen::placeEmptyState() {
    if (!m_empty)
        return;
    // The box is never wider than the screen, and its height follows heightForWidth when it has
    // one, so a narrowed body gets its wrapped rows. For example, a 360-wide hint on a 300-wide
    // screen gives w = 300 and an x of 0.
    const int w = std::min(m_empty->sizeHint().width(), width());
    const int h = m_empty->hasHeightForWidth() ? m_empty->heightForWidth(w) : m_empty->sizeHint().height();
    m_empty->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void HistoryScreen::resizeEvent(QResizeEvent* event) {
    FingerprintedScreen::resizeEvent(event);
    // Keeps the empty state centred after every size change; it does nothing while a list is
    // shown.
    placeEmptyState();
}

void HistoryScreen::rebuild() {
    const QList<HistoryEntry>& history = state().history();
    // The old message is removed and the pointer cleared first, so placeEmptyState and the
    // accessor never reach a widget that is being removed.
    if (m_empty) {
        ViewRemoval::removeLater(m_empty);
        m_empty = nullptr;
    }
    if (history.isEmpty()) {
        // Drops the previous cards so none remain behind the hidden scroll view.
        m_scroll->setContent(nullptr);
        m_scroll->hide();
        // Centred in the whole screen, not in the list's area.
        m_empty = makeEmptyState();
        m_empty->setParent(this);
        m_empty->show();
        placeEmptyState();
        return;
    }
    m_scroll->show();

    auto* content = new QWidget();
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    // The lambda captures a copy of the history list, so cards made later, on scroll, read the
    // list as it was at this rebuild rather than the state's live list.
    stack->addWidget(new LazyGrid(m_scroll, history.size(), 1, kCardHeight, 8,
                                  [this, history](qsizetype i) { return makeCard(history[i]); }));
    m_scroll->setContent(content);
}

QWidget* HistoryScreen::makeCard(const HistoryEntry& entry) {
    auto* card = new CardView();
    card->setFixedHeight(kCardHeight);

    IconBadgeView* badge = makeScreenBadge(AppScreen::history, 34);

    QVBoxLayout* text = makeRowText(makeLabel(entry.formattedDate(), 14, FontWeight::semibold, Theme::Colors::text()),
                                    makeLabel(entry.summary, 12.5, FontWeight::regular, Theme::Colors::muted()));

    TextLabel* size = makeLabel(AppFormat::bytes(entry.bytes), 13, FontWeight::semibold, Theme::Colors::text());
    // The size is pinned to its own width, so the text column, with stretch 1, takes all the spare
    // width.
    size->setFixedWidth(size->sizeHint().width());

    QWidget* action = nullptr;
    if (entry.restored) {
        // As wide as a Restore button, so the sizes line up across cards.
        TextLabel* restored =
            makeLabel(QStringLiteral("Restored"), 12.5, FontWeight::semibold, Theme::Colors::muted(), Qt::AlignHCenter);
        // A throwaway compact ghost button, living on the stack only for this measurement, gives
        // the width once; later restored cards reuse the cached value.
        if (!m_restoreWidth) {
            PillButton sample(QStringLiteral("Restore"), PillButton::Style::ghost);
            sample.setCompact(true);
            m_restoreWidth = sample.sizeHint().width();
        }
        // The wider of the two, so a "Restored" text wider than the button is never cut.
        restored->setFixedWidth(std::max(restored->sizeHint().width(), *m_restoreWidth));
        action = restored;
    } else {
        auto* restore = new PillButton(QStringLiteral("Restore"), PillButton::Style::ghost);
        restore->setCompact(true);
        // The object name carries the entry's id text; the lambda takes a copy of that text when
        // it connects, and restoreTap parses it back.
        restore->setObjectName(idText(entry.id));
        restore->setEnabled(!state().isRestoring(entry.id));
        connect(restore, &PillButton::clicked, this,
                [this, identifier = restore->objectName()] { restoreTap(identifier); });
        action = restore;
    }

    // From left to right: badge, 12, text (stretching), 12, size, 12, then the button or the
    // "Restored" text.
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(0);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    row->addLayout(text, 1);
    row->addSpacing(12);
    row->addWidget(size, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    row->addWidget(action, 0, Qt::AlignVCenter);
    return card;
}
