#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// One part of a storage-map area. MapChild{id, name, bytes}; a default id is
// a new random one, e.g. MapChild{.name = n, .bytes = b}.
//
// JSON: toJson(const MapChild&) / MapChild::fromJson; all three keys required.
struct MapChild {
    QUuid id = QUuid::createUuid();
    QString name{};
    qint64 bytes = 0;

    static std::optional<MapChild> fromJson(const QJsonValue& value);

    bool operator==(const MapChild&) const = default;
};

QJsonObject toJson(const MapChild& child);
