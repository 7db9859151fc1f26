#pragma once

#include <QList>
#include <QString>

#include <optional>

// The tabs of the settings sheet, in sidebar order.
enum class SettingsTab { general = 0, notifications = 1, scanning = 2, protectedItems = 3 };

int rawValue(SettingsTab tab);
QString title(SettingsTab tab);
// The tab with that raw value; none for any other integer.
std::optional<SettingsTab> settingsTabFromRawValue(int raw);
QList<SettingsTab> allSettingsTabs();

// The tab the next settings sheet opens on. Whoever asks for the sheet stores
// it first; every new settings sheet puts it back to General, so it applies to
// one sheet only. Main thread only; never saved.
namespace SettingsTabs {
SettingsTab pending();
void setPending(SettingsTab tab);
} // namespace SettingsTabs
