#include "app/settings_store.h"

#include "app/notifications.h"
#include "platform/user_defaults.h"

#include <optional>

namespace {

// The store lives on the main thread, like the state and the sheets that use
// it; background work gets copies of the values it needs.
std::optional<AppSettings> cached;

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

} // namespace

namespace SettingsStore {

AppSettings current() { return loaded(); }

void update(const std::function<void(AppSettings&)>& edit) {
    edit(loaded());
    save();
    Notifications::postSettingsChanged();
}

void completeOnboarding() {
    update([](AppSettings& s) { s.onboardingComplete = true; });
}

void save() { UserDefaults::standard().setData(QLatin1String(preferenceKey), loaded().encode()); }

void resetForTesting() { cached.reset(); }

} // namespace SettingsStore
