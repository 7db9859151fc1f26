/*
 * Converts an AppLeftover to and from a JSON object. fromJson reads every field through one reader
 * and returns nothing when the reader reports a failed read.
 */
#include "engine/app_leftover.h"

#include "platform/json.h"

std::optional<AppLeftover> AppLeftover::fromJson(const QJsonValue& value) {
    Json::ObjectReader reader(value);
    // bundlePath alone is read with a default value, an empty QString.
    AppLeftover app{
        reader.uuid(QStringLiteral("id")),          reader.string(QStringLiteral("name")),
        reader.integer(QStringLiteral("appBytes")), reader.integer(QStringLiteral("leftoverBytes")),
        reader.string(QStringLiteral("lastUsed")),  reader.string(QStringLiteral("bundlePath"), QString()),
    };
    if (!reader.ok())
        return std::nullopt;
    return app;
}

QJsonObject toJson(const AppLeftover& app) {
    return QJsonObject{
        {QStringLiteral("id"), Json::fromUuid(app.id)}, {QStringLiteral("name"), app.name},
        {QStringLiteral("appBytes"), app.appBytes},     {QStringLiteral("leftoverBytes"), app.leftoverBytes},
        {QStringLiteral("lastUsed"), app.lastUsed},     {QStringLiteral("bundlePath"), app.bundlePath},
    };
}
