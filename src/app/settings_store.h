#pragma once

#include "app/app_settings.h"

#include <QString>

#include <functional>
#include <optional>

// The process-wide settings record. Loaded once from the preferences on first
// use; every change goes through update() or completeOnboarding(), which save
// the whole record and post "DuskmereSettingsChanged".
//
// When the preferences cannot take the record (a full disk), the change stays
// in effect for this run and the next write of the preferences file carries
// it. The user is told of every change that could not be saved, with the toast
// "Couldn’t save the settings: <reason>." in place of the change's own message.
namespace SettingsStore {

inline constexpr const char* preferenceKey = "duskmere.settings.v1";

// A copy of the cached record.
AppSettings current();
// Runs the edit on the cached record, saves, posts (also when nothing
// changed). True when this change could not be saved and the user was told
// so: the caller then shows no message of its own.
bool update(const std::function<void(AppSettings&)>& edit);
bool completeOnboarding();
// The system's reason when the preferences could not take the record.
std::optional<QString> save();

// Forgets the cached record so the next use loads again (tests only).
void resetForTesting();

} // namespace SettingsStore
