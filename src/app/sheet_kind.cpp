/*
 * Maps each sheet kind to its raw name and back; parsing matches the raw text against every kind
 * that allSheetKinds lists.
 */
#include "app/sheet_kind.h"

QString rawValue(SheetKind kind) {
    switch (kind) {
    case SheetKind::onboarding: return QStringLiteral("onboarding");
    case SheetKind::settings: return QStringLiteral("settings");
    case SheetKind::about: return QStringLiteral("about");
    case SheetKind::help: return QStringLiteral("help");
    case SheetKind::rules: return QStringLiteral("rules");
    case SheetKind::keys: return QStringLiteral("keys");
    }
    // Reached only for a value outside the six enumerators, which then gives an empty string.
    return {};
}

template <>
std::optional<SheetKind> fromRawValue<SheetKind>(const QString& raw) {
    return matchRawValue<SheetKind>(allSheetKinds(), raw);
}

QList<SheetKind> allSheetKinds() {
    return {SheetKind::onboarding, SheetKind::settings, SheetKind::about,
            SheetKind::help,       SheetKind::rules,    SheetKind::keys};
}
