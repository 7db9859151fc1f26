/*
 * Converts JSON values to typed values and back, and yields nothing on any type mismatch. The to*
 * helpers check the exact JSON type first. Dates are stored as seconds from a fixed reference
 * instant, and UUIDs as strict 36-character text. ObjectReader builds on these helpers: each typed
 * read goes through value() or optionalValue() and then take(), which latches the first failure
 * into m_ok.
 */
#include "platform/json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace Json {

namespace {

// 2001-01-01T00:00:00Z in milliseconds since 1970.
constexpr qint64 kReferenceDateMSecs = 978307200000LL;
// Far beyond any real date, yet small enough that milliseconds fit in 64 bits.
constexpr double kMaxAbsSeconds = 1e15;

bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

} // namespace

std::optional<QString> toString(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> toBool(const QJsonValue& value) {
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<qint64> toInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // toInteger gives its fallback for fractions and out-of-range numbers; two
    // different fallbacks tell such a value apart from a real 0 or 1.
    const qint64 first = value.toInteger(0);
    const qint64 second = value.toInteger(1);
    // For example, 7.0 gives 7 both times and is kept, while 1.5 gives 0 and then 1 and is
    // rejected.
    if (first != second)
        return std::nullopt;
    return first;
}

std::optional<double> toDouble(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Non-finite numbers are refused, which also keeps them out of toDate.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

QDateTime referenceDate() { return QDateTime::fromMSecsSinceEpoch(kReferenceDateMSecs, Qt::UTC); }

double secondsSinceReferenceDate(const QDateTime& date) {
    // For example, 2001-01-01T00:01:00.5Z is 60500 ms after the reference, which gives 60.5.
    return double(date.toMSecsSinceEpoch() - kReferenceDateMSecs) / 1000.0;
}

std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds) {
    // The bound keeps seconds × 1000 at or below 1e18, under the 64-bit limit of about 9.2e18, so
    // neither llround nor the added offset can overflow.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxAbsSeconds)
        return std::nullopt;
    // Rounds to the nearest millisecond, so 0.0004 s becomes 0 ms.
    const qint64 msecs = std::llround(seconds * 1000.0) + kReferenceDateMSecs;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    // Any instant QDateTime cannot represent yields nothing.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> toDate(const QJsonValue& value) {
    const std::optional<double> seconds = toDouble(value);
    if (!seconds)
        return std::nullopt;
    return dateFromSecondsSinceReferenceDate(*seconds);
}

std::optional<QUuid> parseUuid(const QString& text) {
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Hyphens sit at 8, 13, 18 and 23, splitting the text into groups of 8-4-4-4-12 hex
        // digits. Every other position must be a hex digit of either case.
        const bool hyphenPlace = (i == 8 || i == 13 || i == 18 || i == 23);
        if (hyphenPlace ? text.at(i) != u'-' : !isHexDigit(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// Output is always upper case while parseUuid accepts either case, so lower-case input does not
// round-trip unchanged.
QString uuidText(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> toUuid(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return parseUuid(value.toString());
}

std::optional<QStringList> toStringList(const QJsonValue& value) {
    return toList<QString>(value, [](const QJsonValue& element) { return toString(element); });
}

QJsonValue fromDate(const QDateTime& date) { return QJsonValue(secondsSinceReferenceDate(date)); }

QJsonValue fromUuid(const QUuid& uuid) { return QJsonValue(uuidText(uuid)); }

QJsonArray fromStringList(const QStringList& list) { return QJsonArray::fromStringList(list); }

// toObject gives an empty object for a non-object, and m_ok then starts false, so ok() stays false
// whatever is read later.
ObjectReader::ObjectReader(const QJsonValue& value) : m_object(value.toObject()), m_ok(value.isObject()) {}

QJsonValue ObjectReader::value(const QString& key) {
    const std::optional<QJsonValue> present = optionalValue(key);
    if (!present) {
        // A missing or null required key latches the failure. The undefined value returned then
        // also fails the typed conversion, so take() gives the type's default.
        m_ok = false;
        return QJsonValue();
    }
    return *present;
}

std::optional<QJsonValue> ObjectReader::optionalValue(const QString& key) const {
    const QJsonValue found = m_object.value(key);
    // Null counts as absent, so a null required key fails and a null key with a default gives its
    // fallback.
    if (found.isUndefined() || found.isNull())
        return std::nullopt;
    return found;
}

QString ObjectReader::string(const QString& key) { return take(toString(value(key))); }
qint64 ObjectReader::integer(const QString& key) { return take(toInteger(value(key))); }
bool ObjectReader::boolean(const QString& key) { return take(toBool(value(key))); }
double ObjectReader::number(const QString& key) { return take(toDouble(value(key))); }
QDateTime ObjectReader::date(const QString& key) { return take(toDate(value(key))); }
QUuid ObjectReader::uuid(const QString& key) { return take(toUuid(value(key))); }
QStringList ObjectReader::stringList(const QString& key) { return take(toStringList(value(key))); }

QString ObjectReader::string(const QString& key, const QString& fallback) {
    const std::optional<QJsonValue> present = optionalValue(key);
    // Only absence picks the fallback. A present value of the wrong type goes through take() and
    // fails the reader.
    return present ? take(toString(*present)) : fallback;
}

bool ObjectReader::boolean(const QString& key, bool fallback) {
    const std::optional<QJsonValue> present = optionalValue(key);
    return present ? take(toBool(*present)) : fallback;
}

qint64 ObjectReader::integer(const QString& key, qint64 fallback) {
    const std::optional<QJsonValue> present = optionalValue(key);
    return present ? take(toInteger(*present)) : fallback;
}

QStringList ObjectReader::stringList(const QString& key, const QStringList& fallback) {
    const std::optional<QJsonValue> present = optionalValue(key);
    return present ? take(toStringList(*present)) : fallback;
}

std::optional<QJsonValue> parseDocument(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // fromJson reports content after the top-level value as an error, which is how trailing
    // garbage fails.
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    if (document.isObject())
        return QJsonValue(document.object());
    return std::nullopt;
}

// Compact output carries no indentation or newlines.
QByteArray serializeDocument(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QByteArray serializeDocument(const QJsonArray& array) { return QJsonDocument(array).toJson(QJsonDocument::Compact); }

} // namespace Json
