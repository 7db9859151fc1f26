#pragma once

#include "app/app_settings.h"

#include <functional>

// The process-wide settings record. Loaded once from the preferences on first
// use; every change goes through update() or completeOnboarding(), which save
// the whole record and post "DuskmereSettingsChanged".
namespace SettingsStore {

inline constexpr const char* preferenceKey = "duskmere.settings.v1";

// A copy of the cached record.
AppSettings current();
// Runs the edit on the cached record, saves, posts (also when nothing changed).
void update(const std::function<void(AppSettings&)>& edit);
void completeOnboarding();
void save();

// Forgets the cached record so the next use loads again (tests only).
void resetForTesting();

} // namespace SettingsStore
