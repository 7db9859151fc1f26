#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// One large or old file or package.
// LargeFileItem{id, name, path, fullPath, bytes, ageLabel, kind}.
//
// JSON: toJson(const LargeFileItem&) / LargeFileItem::fromJson; all seven keys
// are required.
struct LargeFileItem {
    QUuid id{}; // stableID(fullPath)
    QString name{};
    QString path{}; // folder holding the item, home shown as "~"
    QString fullPath{};
    qint64 bytes = 0;
    QString ageLabel{};
    QString kind{};

    // The same path always gives the same identifier (a version-4 shaped UUID
    // folded from the path's UTF-8 bytes); different paths may collide.
    static QUuid stableID(const QString& path);

    static std::optional<LargeFileItem> fromJson(const QJsonValue& value);

    bool operator==(const LargeFileItem&) const = default;
};

QJsonObject toJson(const LargeFileItem& item);
