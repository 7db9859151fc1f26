#include "user_defaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <QStandardPaths>

#include <charconv>
#include <memory>
#include <vector>

namespace {

const QString kType = QStringLiteral("type");
const QString kValue = QStringLiteral("value");
const QString kData = QStringLiteral("data");
const QString kInt = QStringLiteral("int");
const QString kDouble = QStringLiteral("double");

struct Standard {
    std::mutex mutex;
    std::unique_ptr<UserDefaults> current;
    std::vector<std::unique_ptr<UserDefaults>> retired;
};

Standard& standardState() {
    static Standard state;
    return state;
}

} // namespace

UserDefaults& UserDefaults::standard() {
    Standard& state = standardState();
    std::lock_guard lock(state.mutex);
    if (!state.current)
        state.current = std::make_unique<UserDefaults>(standardFilePath());
    return *state.current;
}

void UserDefaults::resetStandardForTesting() {
    Standard& state = standardState();
    std::lock_guard lock(state.mutex);
    if (state.current)
        state.retired.push_back(std::move(state.current));
}

QString UserDefaults::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/duskmere/preferences.json");
}

UserDefaults::UserDefaults(const QString& filePath) : m_filePath(filePath) { load(); }

void UserDefaults::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QJsonParseError error{};
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!file.isOpen() || error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("UserDefaults: %s cannot be read; starting empty and keeping it aside at the first change",
                 qPrintable(m_filePath));
        m_corruptFileOnDisk = true;
        return;
    }
    m_values = document.object();
}

std::optional<QString> UserDefaults::text(const QString& key, const QString& type) const {
    std::lock_guard lock(m_mutex);
    const QJsonValue entry = m_values.value(key);
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject object = entry.toObject();
    const QJsonValue value = object.value(kValue);
    if (object.value(kType).toString() != type || !value.isString())
        return std::nullopt;
    return value.toString();
}

void UserDefaults::store(const QString& key, const QString& type, const QString& text) {
    std::lock_guard lock(m_mutex);
    m_values.insert(key, QJsonObject{{kType, type}, {kValue, text}});
    writeLocked();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    const auto stored = text(key, kData);
    if (!stored)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

void UserDefaults::setData(const QString& key, const QByteArray& value) {
    store(key, kData, QString::fromLatin1(value.toBase64()));
}

std::optional<qint64> UserDefaults::integer(const QString& key) const {
    const auto stored = text(key, kInt);
    if (!stored)
        return std::nullopt;
    bool ok = false;
    const qint64 value = stored->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

void UserDefaults::setInteger(const QString& key, qint64 value) { store(key, kInt, QString::number(value)); }

std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    const auto stored = text(key, kDouble);
    if (!stored)
        return std::nullopt;
    const QByteArray bytes = stored->toLatin1();
    const char* end = bytes.constData() + bytes.size();
    double value = 0;
    const auto [last, error] = std::from_chars(bytes.constData(), end, value);
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

void UserDefaults::setDouble(const QString& key, double value) {
    // Shortest text that reads back as the same double, sign of zero, "inf"
    // and "nan" included; JSON numbers cannot carry all of these.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    store(key, kDouble, QString::fromLatin1(buffer, result.ptr - buffer));
}

void UserDefaults::remove(const QString& key) {
    std::lock_guard lock(m_mutex);
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    writeLocked();
}

bool UserDefaults::contains(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

bool UserDefaults::writeLocked() {
    if (m_corruptFileOnDisk) {
        if (!setCorruptFileAsideLocked())
            return false; // never replace bytes we could not keep
        m_corruptFileOnDisk = false;
    }
    const QFileInfo info(m_filePath);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented)) < 0 ||
        !file.commit()) {
        qWarning("UserDefaults: cannot write %s: %s", qPrintable(m_filePath), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool UserDefaults::setCorruptFileAsideLocked() {
    if (!QFileInfo::exists(m_filePath))
        return true; // gone meanwhile: nothing left to keep
    const QString base = m_filePath + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(m_filePath, aside)) {
        qWarning("UserDefaults: cannot move unreadable %s aside; not overwriting it", qPrintable(m_filePath));
        return false;
    }
    qWarning("UserDefaults: kept unreadable preferences as %s", qPrintable(aside));
    return true;
}
