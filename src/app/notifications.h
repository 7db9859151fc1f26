#pragma once

#include "app/sheet_kind.h"

#include <QString>
#include <QUuid>

// The app-wide in-process notifications: their names, user-info keys and the
// helpers that post them (always on the main thread, no object).
namespace Notifications {

inline const QString stateChanged = QStringLiteral("DuskmereStateChanged");
inline const QString settingsChanged = QStringLiteral("DuskmereSettingsChanged");
inline const QString showSheet = QStringLiteral("DuskmereShowSheet");
inline const QString quickLook = QStringLiteral("DuskmereQuickLook");
inline const QString toast = QStringLiteral("DuskmereToast");
inline const QString navigate = QStringLiteral("DuskmereNavigate");

inline const QString kindKey = QStringLiteral("kind");
inline const QString idKey = QStringLiteral("id");
inline const QString messageKey = QStringLiteral("message");
inline const QString undoKey = QStringLiteral("undo");
inline const QString screenKey = QStringLiteral("screen");

void postStateChanged();
void postSettingsChanged();
void postShowSheet(SheetKind kind);
// The id as the canonical 36-character text, upper-case hexadecimal.
void postQuickLook(const QUuid& id);
void postToast(const QString& message, bool undo = false);

} // namespace Notifications
