/*
 * Turns the settings record into one JSON object and back. decode parses bytes into a document and
 * hands it to fromJson, which reads each key with a fallback to a default-constructed record's
 * value. encode goes the other way through the free toJson. The protected-path helpers skip a path
 * already listed on add and drop every copy on remove.
 */
#include "app/app_settings.h"

#include "platform/json.h"

#include <QJsonArray>

void AppSettings::addProtectedPath(const QString& path) {
    if (!protectedPaths.contains(path))
        protectedPaths.append(path);
}

void AppSettings::removeProtectedPath(const QString& path) { protectedPaths.removeAll(path); }

std::optional<AppSettings> AppSettings::fromJson(const QJsonValue& value) {
    // Every key may be missing or null (its default stays); a wrong type anywhere fails the whole record.
    Json::ObjectReader r(value);
    // A default-constructed record supplies every fallback, so the defaults live only in the
    // header's member initializers.
    const AppSettings d;
    AppSettings s;
    s.onboardingComplete = r.boolean(QStringLiteral("onboardingComplete"), d.onboardingComplete);
    s.protectedPaths = r.stringList(QStringLiteral("protectedPaths"), d.protectedPaths);
    s.scanEveryday = r.boolean(QStringLiteral("scanEveryday"), d.scanEveryday);
    s.scanBackups = r.boolean(QStringLiteral("scanBackups"), d.scanBackups);
    s.scanBuilders = r.boolean(QStringLiteral("scanBuilders"), d.scanBuilders);
    s.largeFileMinMB = r.integer(QStringLiteral("largeFileMinMB"), d.largeFileMinMB);
    s.launchAtLogin = r.boolean(QStringLiteral("launchAtLogin"), d.launchAtLogin);
    s.menuBarItem = r.boolean(QStringLiteral("menuBarItem"), d.menuBarItem);
    s.scheduleEnabled = r.boolean(QStringLiteral("scheduleEnabled"), d.scheduleEnabled);
    s.appearance = r.string(QStringLiteral("appearance"), d.appearance);
    s.lowSpaceAlerts = r.boolean(QStringLiteral("lowSpaceAlerts"), d.lowSpaceAlerts);
    s.notifyScanFinished = r.boolean(QStringLiteral("notifyScanFinished"), d.notifyScanFinished);
    s.scheduleFrequency = r.string(QStringLiteral("scheduleFrequency"), d.scheduleFrequency);
    // One check after all the reads: s is returned only if none of them failed.
    if (!r.ok())
        return std::nullopt;
    return s;
}

std::optional<AppSettings> AppSettings::decode(const QByteArray& data) {
    const std::optional<QJsonValue> document = Json::parseDocument(data);
    // A document that does not parse and one that fromJson rejects both give nullopt, so callers
    // cannot tell the two apart.
    return document ? fromJson(*document) : std::nullopt;
}

QByteArray AppSettings::encode() const { return Json::serializeDocument(toJson(*this)); }

// Writes each field under the same key fromJson reads it from; a key added on one side and not the
// other is dropped on save or never loaded.
QJsonObject toJson(const AppSettings& s) {
    QJsonObject object;
    object.insert(QStringLiteral("onboardingComplete"), s.onboardingComplete);
    // The path list becomes a JSON array of strings, the shape stringList reads back.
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
