/*
 * Shows the apps list in a scroll view and decides when the list must be fetched again. The
 * constructor installs the scroll view as the searched list, asks the state to ensure the apps
 * (forced when shouldForceReload says so) and builds once. fingerprint joins the search text,
 * every app id and three state flags; rebuild replaces the scroll view's whole content with a
 * fresh widget on each call, holding either the rows or a two-line empty state.
 */
#include "ui/window/apps_screen.h"

#include "app/app_state.h"
#include "platform/file_services.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/theme.h"
#include "ui/window/app_row_view.h"
#include "ui/window/screen_scroll_view.h"

#include <QDir>
#include <QSet>
#include <QVBoxLayout>

AppsScreen::AppsScreen(AppState& state, QWidget* parent) : FingerprintedScreen(AppScreen::apps, state, parent) {
    m_scroll = ScreenScrollView::install(this, 12);
    setSearchedList(m_scroll);
    // Before the first build, so a list about to be looked for again opens on
    // "Looking for apps…", not on what the last look found.
    state.ensureApps(shouldForceReload(state.apps()));
    build();
}

bool AppsScreen::shouldForceReload(const QList<AppLeftover>& apps, const QString& applicationsFolder) {
    // An empty list forces a reload before the folder is looked at.
    if (apps.isEmpty())
        return true;
    QSet<QString> known;
    // Matching is by bundle name alone: a listed app whose path ends in Foo.app covers a Foo.app
    // found in the folder.
    for (const AppLeftover& app : apps)
        known.insert(FileServices::lastPathComponent(app.bundlePath));
    const QDir folder(applicationsFolder);
    // A missing folder cannot reveal a new app, so it forces nothing.
    if (!folder.exists())
        return false;
    // Hidden and system entries are included so that they are checked too; no sorting, since only
    // membership matters.
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : entries) {
        // Only names ending in .app count, and the application's own bundle is skipped so it never
        // forces a reload.
        if (name.endsWith(QLatin1String(".app")) && name != QLatin1String("Duskmere.app") && !known.contains(name))
            return true;
    }
    return false;
}

QString AppsScreen::fingerprint() const {
    const AppState& s = state();
    QString ids;
    for (const AppLeftover& app : s.apps())
        ids += idText(app.id);
    return s.searchQuery() + QLatin1Char('|') + ids + QLatin1Char('|') + boolText(s.isScanning()) + QLatin1Char('|') +
           boolText(s.appsLoaded()) + QLatin1Char('|') + boolText(s.isScanningApps());
}

void AppsScreen::rebuild() {
    AppState& s = state();
    auto* content = new QWidget();
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    const QList<AppLeftover> apps = s.visibleApps();
    if (!apps.isEmpty()) {
        for (const AppLeftover& app : apps)
            stack->addWidget(new AppRowView(app, s));
    } else {
        // A centred block, its two lines aligned with each other.
        auto* empty = new QWidget();
        auto* lines = new QVBoxLayout(empty);
        lines->setContentsMargins(2, 12, 2, 12);
        lines->setSpacing(4);
        // A search that hides every app shows the same texts as an empty list.
        const bool looking = s.isScanning() || !s.appsLoaded() || s.isScanningApps();
        QString title = QStringLiteral("No apps found");
        if (s.isScanning())
            title = QStringLiteral("Scanning…");
        else if (looking)
            title = QStringLiteral("Looking for apps…");
        lines->addWidget(makeLabel(title, 15, FontWeight::semibold, Theme::Colors::text()));
        lines->addWidget(makeLabel(looking ? QStringLiteral("Installed apps appear here when the scan finishes.")
                                           : QStringLiteral("Apps in /Applications and ~/Applications appear here."),
                                   12.5, FontWeight::regular, Theme::Colors::muted()));
        stack->addWidget(empty, 0, Qt::AlignHCenter);
    }
    // Space below the last row or the empty block, inside the scrolled content.
    stack->addSpacing(20);
    m_scroll->setContent(content);
}
