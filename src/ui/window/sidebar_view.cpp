/*
 * Builds the sidebar once, from a fixed table of sections, with one NavRowView per screen kept in
 * m_rows by screen. Afterwards it only updates those rows: reload marks the row of the state's
 * current screen and gives every row its size badge. A row's press is passed on as navigate.
 */
#include "ui/window/sidebar_view.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"
#include "ui/window/nav_row_view.h"

#include <QVBoxLayout>

namespace {

struct Section {
    QString title;
    QList<AppScreen> screens;
};

// The table's order is the order on screen. A screen listed twice would replace its earlier row in
// m_rows, leaving that row out of reload.
QList<Section> sections() {
    return {
        {QStringLiteral("Clean"),
         {AppScreen::overview, AppScreen::clean, AppScreen::storageMap, AppScreen::largeFiles, AppScreen::apps,
          AppScreen::builders}},
        {QStringLiteral("Activity"), {AppScreen::history}},
        {QStringLiteral("Coming in 1.1"), {AppScreen::duplicates, AppScreen::maintenance}},
    };
}

} // namespace

SidebarView::SidebarView(QWidget* parent) : View(parent) {
    setFixedWidth(sidebarWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    m_stack = new QVBoxLayout(this);
    // A 28-point spacer 6 below the top, then the list 4 below it, 8 in from each side.
    m_stack->setContentsMargins(8, 6 + 28 + 4, 8, 0);
    m_stack->setSpacing(1);
    bool first = true;
    for (const Section& section : sections()) {
        // 4 points above the first heading and 10 above each later one, added to the layout's
        // 1-point spacing.
        m_stack->addSpacing(first ? 4 : 10);
        first = false;
        auto* heading = makeLabel(section.title, 11, FontWeight::semibold, Theme::Colors::muted());
        heading->setContentsMargins(0, 0, 0, 0);
        auto* headingRow = new QHBoxLayout();
        // Headings sit 10 in from the rows' left edge.
        headingRow->setContentsMargins(10, 0, 0, 0);
        headingRow->addWidget(heading);
        m_stack->addLayout(headingRow);
        for (AppScreen screen : section.screens) {
            auto* row = new NavRowView(screen);
            connect(row, &NavRowView::pressed, this, &SidebarView::navigate);
            m_rows.insert(screen, row);
            m_stack->addWidget(row);
        }
    }
    // The stretch takes the leftover height, so the rows stay packed at the top however tall the
    // window is.
    m_stack->addStretch();
}

std::optional<QString> SidebarView::sizeBadge(AppScreen screen, const AppState& state) {
    // While a scan runs, no row shows a size, whatever the totals hold.
    if (state.isScanning())
        return std::nullopt;
    // Only clean, large files, apps and builders can get a badge, and only when their total is
    // above zero. A zero total gives none.
    switch (screen) {
    case AppScreen::clean:
        if (state.totalFoundBytes() >= 1)
            return AppFormat::bytes(state.totalFoundBytes());
        break;
    case AppScreen::largeFiles:
        if (state.largeFilesBytes() > 0)
            return AppFormat::bytes(state.largeFilesBytes());
        break;
    case AppScreen::apps:
        if (state.appsBytes() > 0)
            return AppFormat::bytes(state.appsBytes());
        break;
    case AppScreen::builders:
        if (state.buildersBytes() >= 1)
            return AppFormat::bytes(state.buildersBytes());
        break;
    default: break;
    }
    return std::nullopt;
}

void SidebarView::reload(const AppState& state) {
    // Every row is reloaded, in key order. At most one row is marked: the one whose screen equals
    // the state's.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->reload(it.key() == state.screen(), sizeBadge(it.key(), state));
}
