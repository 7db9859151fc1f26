#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// Strict JSON reading and writing for the stored documents. A value of the
// wrong type is an error, never a silent conversion: a stored document either
// decodes completely or not at all.
namespace Json {

// Typed reads. Each yields nothing when the value has another type.
std::optional<QString> toString(const QJsonValue& value);
std::optional<bool> toBool(const QJsonValue& value);
// A whole number that fits in 64 bits; a fraction (1.5) is rejected.
std::optional<qint64> toInteger(const QJsonValue& value);
std::optional<double> toDouble(const QJsonValue& value);
// Seconds since 2001-01-01T00:00:00Z (fractions allowed), millisecond precision.
std::optional<QDateTime> toDate(const QJsonValue& value);
// Only the 36-character hyphenated form, hex digits of either case.
std::optional<QUuid> toUuid(const QJsonValue& value);
std::optional<QStringList> toStringList(const QJsonValue& value);

// The reference date of the stored documents, and conversions to and from it.
QDateTime referenceDate();
double secondsSinceReferenceDate(const QDateTime& date);
std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds);
// Strict parse of the 36-character form; braces, spaces and other lengths fail.
std::optional<QUuid> parseUuid(const QString& text);
// Upper case, 36 characters, no braces.
QString uuidText(const QUuid& uuid);

// Writers.
QJsonValue fromDate(const QDateTime& date);
QJsonValue fromUuid(const QUuid& uuid);
QJsonArray fromStringList(const QStringList& list);

// A list of records; fails as a whole when any element fails.
template <typename T, typename Decode>
std::optional<QList<T>> toList(const QJsonValue& value, Decode decode) {
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QList<T> result;
    result.reserve(array.size());
    for (const QJsonValue& element : array) {
        std::optional<T> decoded = decode(element);
        if (!decoded)
            return std::nullopt;
        result.append(std::move(*decoded));
    }
    return result;
}

template <typename T, typename Encode>
QJsonArray fromList(const QList<T>& list, Encode encode) {
    QJsonArray array;
    for (const T& element : list)
        array.append(encode(element));
    return array;
}

// Reads the keys of one object. The first missing required key or wrongly
// typed value marks the reader failed; later reads then return empty values,
// so a decoder reads every field and checks ok() once at the end.
// Keys the reader is not asked about are ignored. A value that is not an
// object fails the reader at once.
class ObjectReader {
public:
    explicit ObjectReader(const QJsonValue& value);

    bool ok() const { return m_ok; }

    // Required keys: missing, null or wrongly typed fails the reader.
    QString string(const QString& key);
    qint64 integer(const QString& key);
    bool boolean(const QString& key);
    double number(const QString& key);
    QDateTime date(const QString& key);
    QUuid uuid(const QString& key);
    QStringList stringList(const QString& key);
    QJsonValue value(const QString& key); // present and not null, any type

    // Keys with a default: missing or null gives the default, a wrong type fails.
    QString string(const QString& key, const QString& fallback);
    bool boolean(const QString& key, bool fallback);
    qint64 integer(const QString& key, qint64 fallback);
    QStringList stringList(const QString& key, const QStringList& fallback);
    // Present and not null, else nothing (and the reader stays ok).
    std::optional<QJsonValue> optionalValue(const QString& key) const;

    template <typename T, typename Decode>
    QList<T> list(const QString& key, Decode decode) {
        return take(Json::toList<T>(value(key), decode));
    }
    template <typename T, typename Decode>
    QList<T> list(const QString& key, Decode decode, const QList<T>& fallback) {
        const std::optional<QJsonValue> present = optionalValue(key);
        if (!present)
            return fallback;
        return take(Json::toList<T>(*present, decode));
    }

    // Takes a read of a caller's own type (an enumeration's raw value, say).
    template <typename T>
    T take(std::optional<T> read) {
        if (!read) {
            m_ok = false;
            return T{};
        }
        return std::move(*read);
    }

    void fail() { m_ok = false; }

private:
    QJsonObject m_object;
    bool m_ok = true;
};

// Whole documents. Parsing fails on malformed text and on trailing garbage.
std::optional<QJsonValue> parseDocument(const QByteArray& data);
QByteArray serializeDocument(const QJsonObject& object);
QByteArray serializeDocument(const QJsonArray& array);

} // namespace Json
