#pragma once

#include "engine/raw_value.h"

#include <QList>
#include <QString>

// The two groups of findings: the Clean screen's filter and the Builders screen.
enum class CleanGroup { everyday, builders };

QString rawValue(CleanGroup group); // "Everyday", "Builders"
template <>
std::optional<CleanGroup> fromRawValue<CleanGroup>(const QString& raw);
QList<CleanGroup> allCleanGroups();
