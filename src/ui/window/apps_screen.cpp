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
    build();
    state.ensureApps(shouldForceReload(state.apps()));
}

bool AppsScreen::shouldForceReload(const QList<AppLeftover>& apps, const QString& applicationsFolder) {
    if (apps.isEmpty())
        return true;
    QSet<QString> known;
    for (const AppLeftover& app : apps)
        known.insert(FileServices::lastPathComponent(app.bundlePath));
    const QDir folder(applicationsFolder);
    if (!folder.exists())
        return false;
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : entries) {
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
    return s.searchQuery() + QLatin1Char('|') + ids + QLatin1Char('|') + boolText(s.isScanning());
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
        lines->addWidget(makeLabel(s.isScanning() ? QStringLiteral("Scanning…") : QStringLiteral("Looking for apps…"),
                                   15, FontWeight::semibold, Theme::Colors::text()));
        lines->addWidget(makeLabel(QStringLiteral("Installed apps appear here when the scan finishes."), 12.5,
                                   FontWeight::regular, Theme::Colors::muted()));
        stack->addWidget(empty, 0, Qt::AlignHCenter);
    }
    stack->addSpacing(20);
    m_scroll->setContent(content);
}
