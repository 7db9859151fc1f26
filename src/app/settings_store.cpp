#include "app/settings_store.h"

#include "app/notifications.h"
#include "platform/user_defaults.h"

#include <mutex>
#include <optional>

namespace {

std::recursive_mutex storeMutex;
std::optional<AppSettings> cached;

// Caller holds storeMutex.
AppSettings& loaded() {
    if (!cached) {
        // Unreadable data is left where it is; the next save replaces it.
        const std::optional<QByteArray> data =
            UserDefaults::standard().data(QLatin1String(SettingsStore::preferenceKey));
        std::optional<AppSettings> decoded;
        if (data)
            decoded = AppSettings::decode(*data);
        cached = decoded.value_or(AppSettings{});
    }
    return *cached;
}

void saveLocked() { UserDefaults::standard().setData(QLatin1String(SettingsStore::preferenceKey), loaded().encode()); }

} // namespace

namespace SettingsStore {

AppSettings current() {
    std::lock_guard lock(storeMutex);
    return loaded();
}

void update(const std::function<void(AppSettings&)>& edit) {
    {
        std::lock_guard lock(storeMutex);
        edit(loaded());
        saveLocked();
    }
    Notifications::postSettingsChanged();
}

void completeOnboarding() {
    update([](AppSettings& s) { s.onboardingComplete = true; });
}

void save() {
    std::lock_guard lock(storeMutex);
    saveLocked();
}

void resetForTesting() {
    std::lock_guard lock(storeMutex);
    cached.reset();
}

} // namespace SettingsStore
