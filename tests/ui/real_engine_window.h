#pragma once

// The window on the real engine, on the test's own temporary home.

#include "app/app_state.h"
#include "app/settings_store.h"
#include "platform/user_defaults.h"
#include "support/main_loop.h"
#include "ui/window/main_view_controller.h"

#include <gtest/gtest.h>

namespace testing_support {

// Fresh preferences and settings with onboarding done, so the window's first
// appearance scans. Call it once the temporary home is in place.
inline void freshOnboardedPreferences() {
    UserDefaults::resetStandardForTesting();
    SettingsStore::resetForTesting();
    SettingsStore::completeOnboarding();
}

// Shows `window` at its default size and waits through the scan its first
// appearance starts, since nothing was found before, and the refresh after it.
inline testing::AssertionResult showAndWaitForFirstScan(MainViewController& window, const AppState& state) {
    window.resize(MainViewController::contentWidth, MainViewController::contentHeight);
    window.show();
    if (!waitUntil([&] { return state.isScanning(); }, 30000))
        return testing::AssertionFailure() << "the first appearance started no scan";
    if (!waitUntil([&] { return !state.isScanning() && !window.hasPendingReload(); }, 90000))
        return testing::AssertionFailure() << "the first scan or the refresh after it did not end";
    return testing::AssertionSuccess();
}

} // namespace testing_support
