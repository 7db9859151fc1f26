#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The user's whole configuration: one small record, stored as one JSON object.
struct AppSettings {
    bool onboardingComplete = false;
    QStringList protectedPaths;
    bool scanEveryday = true;
    bool scanBackups = true;
    bool scanBuilders = true;
    qint64 largeFileMinMB = 500;
    bool launchAtLogin = false;
    bool menuBarItem = true;
    bool scheduleEnabled = false;
    QString appearance = QStringLiteral("dark");
    bool lowSpaceAlerts = false;
    bool notifyScanFinished = true;
    QString scheduleFrequency = QStringLiteral("Weekly");

    // Appends the path unless exactly the same text is already listed.
    void addProtectedPath(const QString& path);
    // Removes every entry whose text equals the path exactly.
    void removeProtectedPath(const QString& path);

    // Every key is optional (missing or null takes the default); a present key of
    // the wrong type makes the whole document unreadable.
    static std::optional<AppSettings> fromJson(const QJsonValue& value);
    static std::optional<AppSettings> decode(const QByteArray& data);
    QByteArray encode() const;

    bool operator==(const AppSettings&) const = default;
};

QJsonObject toJson(const AppSettings& settings);
