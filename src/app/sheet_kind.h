#pragma once

#include "engine/raw_value.h"

#include <QList>
#include <QString>

// The sheets that can be asked for by name through "DuskmereShowSheet".
enum class SheetKind { onboarding, settings, about, help, rules, keys };

QString rawValue(SheetKind kind);
// Exactly the six raw values, case-sensitive; anything else is no kind.
template <>
std::optional<SheetKind> fromRawValue<SheetKind>(const QString& raw);
QList<SheetKind> allSheetKinds();
