/*
 * Converts a MapChild to and from a JSON object with id, name and bytes keys.
 */
#include "engine/map_child.h"

#include "platform/json.h"

std::optional<MapChild> MapChild::fromJson(const QJsonValue& value) {
    // All three keys are read before the check, and any failure makes the whole child absent.
    Json::ObjectReader reader(value);
    MapChild child{
        reader.uuid(QStringLiteral("id")),
        reader.string(QStringLiteral("name")),
        reader.integer(QStringLiteral("bytes")),
    };
    if (!reader.ok())
        return std::nullopt;
    return child;
}

QJsonObject toJson(const MapChild& child) {
    return QJsonObject{
        {QStringLiteral("id"), Json::fromUuid(child.id)},
        {QStringLiteral("name"), child.name},
        {QStringLiteral("bytes"), child.bytes},
    };
}
