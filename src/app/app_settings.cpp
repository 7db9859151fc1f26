#include "app/app_settings.h"

#include "platform/json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Each read leaves the default for a missing or null key and fails on a
// present key of another type.
template <typename T, typename Read>
bool readOptional(const QJsonObject& object, const char* key, T& field, Read read) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return true;
    std::optional<T> typed = read(value);
    if (!typed) return false;
    field = std::move(*typed);
    return true;
}

bool readBool(const QJsonObject& o, const char* key, bool& field) { return readOptional(o, key, field, Json::toBool); }
bool readString(const QJsonObject& o, const char* key, QString& field) { return readOptional(o, key, field, Json::toString); }
bool readInteger(const QJsonObject& o, const char* key, qint64& field) { return readOptional(o, key, field, Json::toInteger); }
bool readStringList(const QJsonObject& o, const char* key, QStringList& field) {
    return readOptional(o, key, field, Json::toStringList);
}

} // namespace

void AppSettings::addProtectedPath(const QString& path) {
    if (!protectedPaths.contains(path)) protectedPaths.append(path);
}

void AppSettings::removeProtectedPath(const QString& path) {
    protectedPaths.removeAll(path);
}

std::optional<AppSettings> AppSettings::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    AppSettings s;
    const bool ok = readBool(object, "onboardingComplete", s.onboardingComplete)
        && readStringList(object, "protectedPaths", s.protectedPaths)
        && readBool(object, "scanEveryday", s.scanEveryday)
        && readBool(object, "scanBackups", s.scanBackups)
        && readBool(object, "scanBuilders", s.scanBuilders)
        && readInteger(object, "largeFileMinMB", s.largeFileMinMB)
        && readBool(object, "launchAtLogin", s.launchAtLogin)
        && readBool(object, "menuBarItem", s.menuBarItem)
        && readBool(object, "scheduleEnabled", s.scheduleEnabled)
        && readString(object, "appearance", s.appearance)
        && readBool(object, "lowSpaceAlerts", s.lowSpaceAlerts)
        && readBool(object, "notifyScanFinished", s.notifyScanFinished)
        && readString(object, "scheduleFrequency", s.scheduleFrequency);
    if (!ok) return std::nullopt;
    return s;
}

std::optional<AppSettings> AppSettings::decode(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return fromJson(document.object());
}

QByteArray AppSettings::encode() const {
    return QJsonDocument(toJson(*this)).toJson(QJsonDocument::Compact);
}

QJsonObject toJson(const AppSettings& s) {
    QJsonObject object;
    object.insert(QStringLiteral("onboardingComplete"), s.onboardingComplete);
    object.insert(QStringLiteral("protectedPaths"), QJsonArray::fromStringList(s.protectedPaths));
    object.insert(QStringLiteral("scanEveryday"), s.scanEveryday);
    object.insert(QStringLiteral("scanBackups"), s.scanBackups);
    object.insert(QStringLiteral("scanBuilders"), s.scanBuilders);
    object.insert(QStringLiteral("largeFileMinMB"), s.largeFileMinMB);
    object.insert(QStringLiteral("launchAtLogin"), s.launchAtLogin);
    object.insert(QStringLiteral("menuBarItem"), s.menuBarItem);
    object.insert(QStringLiteral("scheduleEnabled"), s.scheduleEnabled);
    object.insert(QStringLiteral("appearance"), s.appearance);
    object.insert(QStringLiteral("lowSpaceAlerts"), s.lowSpaceAlerts);
    object.insert(QStringLiteral("notifyScanFinished"), s.notifyScanFinished);
    object.insert(QStringLiteral("scheduleFrequency"), s.scheduleFrequency);
    return object;
}
