/*
 * Tests the Json helpers, which turn QJsonValue items into std::optional results, convert dates
 * and UUIDs, read object fields through ObjectReader, and parse or serialize whole documents.
 * Scalars are built with parsed(), which wraps the text in an array because QJsonDocument only
 * accepts arrays and objects. Each typed read returns a value only for its own JSON type and
 * std::nullopt for anything else, with no coercion between strings, numbers and booleans.
 * ObjectReader keeps one ok flag that the first failed required read clears and no later read sets
 * again.
 */
#include "platform/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

namespace {

QJsonValue parsed(const char* text) {
    // Wraps a scalar so QJsonDocument accepts it, then unwraps it.
    const QByteArray doc = QByteArray("[") + text + "]";
    // If the text is not valid JSON the document is null, the array is empty, and at(0) returns an
    // undefined value, which every typed read rejects.
    return QJsonDocument::fromJson(doc).array().at(0);
}

} // namespace

TEST(JsonInteger, AcceptsWholeNumbersAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        std::optional<qint64> expected;
    };
    // Integral doubles such as "2.0" and "1e3" are accepted and fractions are rejected; "1e19" is
    // rejected because it exceeds the qint64 maximum of 9223372036854775807, while both exact
    // limits are accepted.
    const Case cases[] = {
        {"0", 0},
        {"1", 1},
        {"-5", -5},
        {"2.0", 2},
        {"1e3", 1000},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"1.5", std::nullopt},
        {"-0.25", std::nullopt},
        {"1e19", std::nullopt},
        {"\"12\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Json::toInteger(parsed(c.text)), c.expected) << c.text;
}

TEST(JsonTypedReads, BooleansStringsAndNumbersComeOnlyFromTheirOwnType) {
    EXPECT_EQ(Json::toBool(parsed("true")), true);
    EXPECT_EQ(Json::toBool(parsed("false")), false);
    // Neither a number nor the text "true" counts as a boolean.
    EXPECT_EQ(Json::toBool(parsed("1")), std::nullopt);
    EXPECT_EQ(Json::toBool(parsed("\"true\"")), std::nullopt);
    EXPECT_EQ(Json::toBool(parsed("null")), std::nullopt);

    EXPECT_EQ(Json::toString(parsed("\"x\"")), QStringLiteral("x"));
    // An empty JSON string is still a string and gives an empty QString, not nullopt.
    EXPECT_EQ(Json::toString(parsed("\"\"")), QString());
    EXPECT_EQ(Json::toString(parsed("5")), std::nullopt);
    EXPECT_EQ(Json::toString(parsed("null")), std::nullopt);

    EXPECT_EQ(Json::toDouble(parsed("2.5")), 2.5);
    EXPECT_EQ(Json::toDouble(parsed("\"2.5\"")), std::nullopt);

    EXPECT_EQ(Json::toStringList(parsed("[\"a\",\"b\"]")), QStringList({"a", "b"}));
    EXPECT_EQ(Json::toStringList(parsed("[]")), QStringList());
    // A single non-string element fails the whole list instead of being skipped.
    EXPECT_EQ(Json::toStringList(parsed("[\"a\",1]")), std::nullopt);
    EXPECT_EQ(Json::toStringList(parsed("\"a\"")), std::nullopt);
}

TEST(JsonDate, IsSecondsSinceTheStartOf2001) {
    EXPECT_EQ(Json::toDate(parsed("0")), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Json::toDate(parsed("1.5")), QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC));
    EXPECT_EQ(Json::toDate(parsed("-86400")), QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Json::toDate(parsed("\"0\"")), std::nullopt);
    EXPECT_EQ(Json::toDate(parsed("1e300")), std::nullopt);
    EXPECT_EQ(Json::toDate(parsed("null")), std::nullopt);

    EXPECT_EQ(Json::fromDate(QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 250), Qt::UTC)).toDouble(), 86400.25);
}

TEST(JsonDate, RoundTripsToTheMillisecondThroughText) {
    // These include odd milliseconds and an instant 1 ms before the Unix epoch, so the text must
    // carry enough digits for the seconds value to come back to the same millisecond.
    const QDateTime dates[] = {
        QDateTime::fromMSecsSinceEpoch(1765884123456, Qt::UTC),
        QDateTime::fromMSecsSinceEpoch(978307200001, Qt::UTC),
        QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC),
    };
    for (const QDateTime& date : dates) {
        const QByteArray text = Json::serializeDocument(QJsonArray{Json::fromDate(date)});
        const std::optional<QJsonValue> back = Json::parseDocument(text);
        // Stops this case before an empty optional would be dereferenced.
        ASSERT_TRUE(back);
        EXPECT_EQ(Json::toDate(back->toArray().at(0)), date) << text.constData();
    }
}

TEST(JsonUuid, WritesUpperCaseAndParsesOnlyTheHyphenatedForm) {
    const QUuid uuid = QUuid::fromString(QStringLiteral("{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}"));
    // The text is upper-case and has no braces.
    EXPECT_EQ(Json::uuidText(uuid), QStringLiteral("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D"));
    EXPECT_EQ(Json::fromUuid(uuid).toString(), QStringLiteral("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D"));

    EXPECT_EQ(Json::parseUuid(QStringLiteral("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D")), uuid);
    EXPECT_EQ(Json::parseUuid(QStringLiteral("a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d")), uuid);
    EXPECT_EQ(Json::parseUuid(QStringLiteral("00000000-0000-0000-0000-000000000000")), QUuid());

    // The rejected forms are braces, missing hyphens, leading or trailing space, a non-hex digit,
    // a wrong separator, a misplaced hyphen, the empty string and free text; only the bare
    // 36-character hyphenated form, in either case, is accepted.
    const char* rejected[] = {
        "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}",
        "A1B2C3D4E5F64A7B8C9D0E1F2A3B4C5D",
        " A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D",
        "A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D ",
        "G1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D",
        "A1B2C3D4-E5F6-4A7B-8C9D+0E1F2A3B4C5D",
        "A1B2C3D4-E5F64-A7B-8C9D-0E1F2A3B4C5D",
        "",
        "garbage",
    };
    for (const char* text : rejected)
        EXPECT_EQ(Json::parseUuid(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(Json::toUuid(parsed("5")), std::nullopt);
}

TEST(JsonObjectReader, RequiredKeysFailWhenMissingNullOrWronglyTyped) {
    const QJsonObject object = QJsonDocument::fromJson(R"({"s":"x","n":3,"b":true,"nul":null,"extra":[1]})").object();
    {
        Json::ObjectReader reader(object);
        EXPECT_EQ(reader.string("s"), "x");
        EXPECT_EQ(reader.integer("n"), 3);
        EXPECT_TRUE(reader.boolean("b"));
        EXPECT_TRUE(reader.ok());
    }
    // Each read runs on a fresh reader, so each listed failure (missing key, null, wrong type, a
    // list holding a number, or a string that is not a UUID) is checked on its own.
    const std::function<void(Json::ObjectReader&)> failing[] = {
        [](Json::ObjectReader& r) { r.string("missing"); }, [](Json::ObjectReader& r) { r.string("nul"); },
        [](Json::ObjectReader& r) { r.string("n"); },       [](Json::ObjectReader& r) { r.integer("s"); },
        [](Json::ObjectReader& r) { r.boolean("n"); },      [](Json::ObjectReader& r) { r.stringList("extra"); },
        [](Json::ObjectReader& r) { r.uuid("s"); },
    };
    for (const auto& read : failing) {
        Json::ObjectReader reader(object);
        read(reader);
        EXPECT_FALSE(reader.ok());
        // A failed reader stays failed.
        reader.string("s");
        EXPECT_FALSE(reader.ok());
    }
    // A reader built from anything but an object is failed from the start.
    EXPECT_FALSE(Json::ObjectReader(QJsonValue(QJsonArray())).ok());
    EXPECT_FALSE(Json::ObjectReader(QJsonValue()).ok());
}

// A default replaces a missing or null value and keeps the reader ok, but a wrongly typed value
// still fails the reader even when a default is given.
TEST(JsonObjectReader, DefaultsApplyToMissingAndNullButNotToWrongTypes) {
    const QJsonObject object = QJsonDocument::fromJson(R"({"nul":null,"n":3})").object();
    Json::ObjectReader reader(object);
    EXPECT_EQ(reader.string("missing", "d"), "d");
    EXPECT_EQ(reader.string("nul", "d"), "d");
    EXPECT_TRUE(reader.boolean("nul", true));
    EXPECT_EQ(reader.stringList("missing", {"a"}), QStringList({"a"}));
    EXPECT_TRUE(reader.ok());

    Json::ObjectReader wrong(object);
    wrong.boolean("n", false);
    EXPECT_FALSE(wrong.ok());
}

// Only a complete object or array with optional surrounding whitespace is accepted; empty input,
// trailing text and truncated input are rejected.
TEST(JsonDocument, ParsesOnlyWholeObjectsAndArrays) {
    EXPECT_TRUE(Json::parseDocument("{}"));
    EXPECT_TRUE(Json::parseDocument(" [1, 2] "));
    EXPECT_FALSE(Json::parseDocument(""));
    EXPECT_FALSE(Json::parseDocument("{} x"));
    EXPECT_FALSE(Json::parseDocument("[1,"));
    EXPECT_FALSE(Json::parseDocument("not json"));
}
