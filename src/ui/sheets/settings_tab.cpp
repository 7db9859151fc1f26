/*
 * Maps each settings tab to its integer and its sidebar title, and turns integers back into tabs.
 * It also keeps the one pending tab, the tab the next settings sheet opens on, in a function-local
 * static that starts as General.
 */
#include "ui/sheets/settings_tab.h"

namespace {

SettingsTab& pendingTab() {
    static SettingsTab tab = SettingsTab::general;
    return tab;
}

} // namespace

int rawValue(SettingsTab tab) { return int(tab); }

QString title(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("General");
    case SettingsTab::notifications: return QStringLiteral("Notifications");
    case SettingsTab::scanning: return QStringLiteral("Scanning");
    case SettingsTab::protectedItems: return QStringLiteral("Protected");
    }
    return {};
}

// Searches allSettingsTabs rather than casting, so an integer outside 0 to 3, such as -1 or 4,
// gives nullopt instead of an enum value with no tab.
std::optional<SettingsTab> settingsTabFromRawValue(int raw) {
    for (const SettingsTab tab : allSettingsTabs()) {
        if (rawValue(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

QList<SettingsTab> allSettingsTabs() {
    return {SettingsTab::general, SettingsTab::notifications, SettingsTab::scanning, SettingsTab::protectedItems};
}

namespace SettingsTabs {

SettingsTab pending() { return pendingTab(); }

void setPending(SettingsTab tab) { pendingTab() = tab; }

} // namespace SettingsTabs
