#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// One installed application.
// AppLeftover{id, name, appBytes, leftoverBytes, lastUsed, bundlePath}.
//
// JSON: toJson(const AppLeftover&) / AppLeftover::fromJson; every key is
// required but "bundlePath", which is empty when missing or null.
struct AppLeftover {
    QUuid id{}; // LargeFileItem::stableID(bundlePath)
    QString name{};
    qint64 appBytes = 0;
    qint64 leftoverBytes = 0; // leftovers are not measured: always 0 from the probe
    QString lastUsed{};       // AppFormat::openedAgo
    QString bundlePath{};

    static std::optional<AppLeftover> fromJson(const QJsonValue& value);

    bool operator==(const AppLeftover&) const = default;
};

QJsonObject toJson(const AppLeftover& app);
