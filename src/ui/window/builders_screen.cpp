/*
 * Shows the builder findings as a lazily built grid of cards with a fixed note beneath.
 * visibleBuilderItems filters the state's items to the builders group by the search text;
 * fingerprint records scanning, each shown id with its size, and the search. rebuild replaces the
 * scroll content with either a one-line message or a LazyGrid whose factory makes each card when
 * asked for it, then adds the note. Every card click goes to openBuildersClean, which navigates
 * first and sets the filter second.
 */
#include "ui/window/builders_screen.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "engine/list_queries.h"
#include "platform/ui/fonts.h"
#include "platform/ui/text_label.h"
#include "ui/theme/card_view.h"
#include "ui/theme/click_recognizer.h"
#include "ui/theme/factories.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/theme.h"
#include "ui/window/lazy_grid.h"
#include "ui/window/screen_scroll_view.h"

#include <QVBoxLayout>

namespace {

CardView* makeCard(const CacheItem& item) {
    auto* card = new CardView();
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(16, 16, 16, 0);
    stack->setSpacing(4);

    stack->addWidget(makeScreenBadge(AppScreen::builders, 30));
    // The layout already adds its 4-pixel spacing, so 6 more makes the gap under the badge exactly
    // 10 pixels.
    stack->addSpacing(10 - stack->spacing());

    TextLabel* size = makeLabel(AppFormat::bytes(item.bytes), 21, FontWeight::bold, Theme::Colors::text());
    // Same 21-point bold system face, with kerning tightened by 0.63.
    size->setFont(Fonts::withKerning(Fonts::system(21, FontWeight::bold), -0.63));
    // A zero minimum lets the card narrow below the width of its size text.
    size->setMinimumWidth(0);
    stack->addWidget(size);
    stack->addWidget(makeLabel(item.name, 12.5, FontWeight::regular, Theme::Colors::muted()));
    // The stretch keeps the content at the top of the fixed-height card.
    stack->addStretch();
    return card;
}

QWidget* makeNote() {
    auto* note = new View();
    note->setCornerRadius(20);
    note->setLayerBackground(Theme::Colors::contentAlt());
    auto* stack = new QVBoxLayout(note);
    stack->setContentsMargins(18, 16, 18, 16);
    stack->setSpacing(4);
    stack->addWidget(makeLabel(QStringLiteral("Logins stay blocked"), 14, FontWeight::semibold, Theme::Colors::text()));
    TextLabel* text =
        makeMultilineLabel(QStringLiteral("Duskmere never touches tokens, SSH keys, .env files or your git folders."),
                           12.5, FontWeight::regular, Theme::Colors::muted());
    // The note's text never grows past two lines, whatever the width.
    text->setMaximumLines(2);
    stack->addWidget(text);
    return note;
}

} // namespace

BuildersScreen::BuildersScreen(AppState& state, QWidget* parent) :
    FingerprintedScreen(AppScreen::builders, state, parent) {
    m_scroll = ScreenScrollView::install(this, 12);
    setSearchedList(m_scroll);
    build();
}

QList<CacheItem> BuildersScreen::visibleBuilderItems() const {
    return ListQueries::visibleFindings(state().items(), CleanGroup::builders, state().searchQuery());
}

void BuildersScreen::openBuildersClean() {
    state().navigate(AppScreen::clean);
    state().setFilter(CleanGroup::builders);
}

QString BuildersScreen::fingerprint() const {
    QString shown;
    for (const CacheItem& item : visibleBuilderItems())
        shown += idText(item.id) + QLatin1Char(':') + QString::number(item.bytes);
    return boolText(state().isScanning()) + QLatin1Char('|') + shown + QLatin1Char('|') + state().searchQuery();
}

void BuildersScreen::rebuild() {
    auto* content = new QWidget();
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kGap);

    const QList<CacheItem> items = visibleBuilderItems();
    if (items.isEmpty()) {
        // An empty grid reads as scanning while a scan runs, otherwise as a prompt to rescan.
        stack->addWidget(makeLabel(state().isScanning() ? QStringLiteral("Scanning builders…")
                                                        : QStringLiteral("No builder leftovers found yet. Run Rescan."),
                                   13, FontWeight::regular, Theme::Colors::muted()));
    } else {
        // Cards in rows of three: equal widths, kGap between them and between rows.
        stack->addWidget(new LazyGrid(m_scroll, items.size(), kColumns, kCardHeight, kGap, [this, items](qsizetype i) {
            CardView* card = makeCard(items[i]);
            auto* click = new ClickRecognizer(card);
            // Connected with the screen as context, so the handler goes away with the screen.
            connect(click, &ClickRecognizer::clicked, this, [this] { openBuildersClean(); });
            return card;
        }));
    }
    // The note follows both the grid and the empty message.
    stack->addWidget(makeNote());
    m_scroll->setContent(content);
}
