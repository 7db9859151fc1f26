/*
 * Posts each notification through the shared center. Where a notification carries user info, it is
 * a map under the header's keys.
 */
#include "app/notifications.h"

#include "platform/json.h"
#include "platform/notification_center.h"

#include <QVariantMap>

namespace Notifications {

void postStateChanged() { NotificationCenter::shared().post(stateChanged); }

void postSettingsChanged() { NotificationCenter::shared().post(settingsChanged); }

void postShowSheet(SheetKind kind) { NotificationCenter::shared().post(showSheet, {{kindKey, rawValue(kind)}}); }

// The id goes out as text from Json::uuidText, not as a QUuid value.
void postQuickLook(const QUuid& id) { NotificationCenter::shared().post(quickLook, {{idKey, Json::uuidText(id)}}); }

void postToast(const QString& message, bool undo) {
    // Both keys are always present, and undo defaults to false.
    NotificationCenter::shared().post(toast, {{messageKey, message}, {undoKey, undo}});
}

} // namespace Notifications
