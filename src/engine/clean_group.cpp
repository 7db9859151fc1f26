/*
 * Text forms of the two clean groups. Unlike the safety values, these raw values are capitalized.
 */
#include "engine/clean_group.h"

QString rawValue(CleanGroup group) {
    switch (group) {
    case CleanGroup::everyday: return QStringLiteral("Everyday");
    case CleanGroup::builders: return QStringLiteral("Builders");
    }
    return {};
}

template <>
std::optional<CleanGroup> fromRawValue<CleanGroup>(const QString& raw) {
    // Reads back only the groups listed in allCleanGroups().
    return matchRawValue<CleanGroup>(allCleanGroups(), raw);
}

QList<CleanGroup> allCleanGroups() { return {CleanGroup::everyday, CleanGroup::builders}; }
