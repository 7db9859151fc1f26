#include "app/settings_store.h"

#include "app/notifications.h"
#include "engine/app_format.h"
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

bool update(const std::function<void(AppSettings&)>& edit) {
    edit(loaded());
    const std::optional<QString> failure = save();
    // Asked of the preferences, not remembered here: a write of any other key
    // carries the record along whenever it fits.
    const bool unsaved = failure && UserDefaults::standard().isUnsaved(QLatin1String(preferenceKey));
    Notifications::postSettingsChanged();
    if (unsaved)
        Notifications::postToast(AppFormat::withReason(QStringLiteral("Couldn’t save the settings: "), *failure));
    return unsaved;
}

bool completeOnboarding() {
    return update([](AppSettings& s) { s.onboardingComplete = true; });
}

std::optional<QString> save() {
    return UserDefaults::standard().setData(QLatin1String(preferenceKey), loaded().encode());
}

void resetForTesting() { cached.reset(); }

} // namespace SettingsStore
