/*
 * Checks the JSON form of the stored records and of the two text documents built from them. A
 * table of record forms drives generic checks: each writer emits exactly a known key set, each
 * reader accepts it, ignores unknown keys, and rejects missing, null or wrongly typed keys except
 * where a default is allowed. The history list and the scan cache are round-tripped through text
 * and shown to fail as a whole when any nested record is bad. Further tests cover the path-derived
 * stable id, history entry defaults, trash record pairing, date labels relative to a given now,
 * and field-by-field equality.
 */
#include "engine/records.h"
#include "platform/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

// fromString gives a null UUID for text it cannot parse, so a mistyped sample id would quietly
// become null.
QUuid uuid(const char* text) { return QUuid::fromString(QString::fromLatin1(text)); }

// Milliseconds are included so the round trips show the encoding keeps sub-second parts of a time.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Every list is filled, so the default-value tests start from a record where each defaulted key is
// really present.
HistoryEntry sampleEntry() {
    return HistoryEntry{uuid("11111111-2222-4333-8444-555555555555"),
                        utc(2025, 3, 4, 15, 7, 9, 125),
                        3000000000,
                        "Cleaned 2 items",
                        {"/Users/a/Library/Caches/foo", "/Users/a/.npm"},
                        {"/Users/a/.Trash/foo", "/Users/a/.Trash/.npm"},
                        {"foo", "npm cache"},
                        false};
}

// The id is derived from the full path, so building the sample twice gives the same id and the
// equality tests can compare whole records.
LargeFileItem sampleLargeFile() {
    const QString full = "/Users/a/Movies/film.mov";
    return LargeFileItem{
        LargeFileItem::stableID(full), "film.mov", "~/Movies", full, 8000000000, "2 years", "QuickTime movie"};
}

// A zero leftover size is a present value, which the reader must tell apart from a missing key.
AppLeftover sampleApp() {
    const QString bundle = "/Applications/Editor.app";
    return AppLeftover{LargeFileItem::stableID(bundle), "Editor", 400000000, 0, "3 months", bundle};
}

MapChild sampleChild() { return MapChild{uuid("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"), "Other apps", 16000000000}; }

// The last three values are the disk figures, total, used and free, with total equal to used plus
// free.
ScanCache sampleCache() {
    const CacheItem item{uuid("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D"),
                         "npm cache",
                         "/Users/a/.npm",
                         2500000,
                         CacheCategory::developer,
                         CacheSafety::safe,
                         "d",
                         "Package manager cache",
                         "w"};
    return ScanCache{utc(2026, 12, 16, 10, 0, 0, 500),
                     {item},
                     {ScanCache::PersistedMapSlice{"Apps", 20000000000, {sampleChild()}},
                      ScanCache::PersistedMapSlice{"Free", 5, {}}},
                     {sampleLargeFile()},
                     {sampleApp()},
                     500000000000,
                     300000000000,
                     200000000000};
}

// A value of another JSON type than the one given.
QJsonValue wronglyTyped(const QJsonValue& value) {
    // Every JSON type is mapped to a different one, so the result never has the input's type;
    // numbers become a numeric-looking string, which catches a reader that coerces text to
    // numbers.
    switch (value.type()) {
    case QJsonValue::String: return 1;
    case QJsonValue::Double: return QStringLiteral("1");
    case QJsonValue::Bool: return 1;
    case QJsonValue::Array: return QJsonObject();
    case QJsonValue::Object: return QJsonArray();
    default: return QStringLiteral("x");
    }
}

// One record type for the table-driven tests: a sample from its writer, the keys it must carry,
// which of those may be absent or null, and a reader check that only reports success.
struct RecordForm {
    const char* record;
    QJsonObject sample;
    QStringList keysInOrder;
    QStringList defaulted; // the others are required
    std::function<bool(const QJsonValue&)> decodes;
};

// Wraps T::fromJson so that every record type fits the same std::function signature; the decoded
// value itself is discarded.
template <typename T>
std::function<bool(const QJsonValue&)> decoder() {
    return [](const QJsonValue& value) { return T::fromJson(value).has_value(); };
}

// PersistedMapSlice and CacheItem have no sample of their own, so they are taken from the first
// entries of the sample cache.
QList<RecordForm> recordForms() {
    return {
        {"HistoryEntry",
         toJson(sampleEntry()),
         {"id", "date", "bytes", "summary", "paths", "trashPaths", "names", "restored"},
         {"paths", "trashPaths", "names", "restored"},
         decoder<HistoryEntry>()},
        {"LargeFileItem",
         toJson(sampleLargeFile()),
         {"id", "name", "path", "fullPath", "bytes", "ageLabel", "kind"},
         {},
         decoder<LargeFileItem>()},
        {"AppLeftover",
         toJson(sampleApp()),
         {"id", "name", "appBytes", "leftoverBytes", "lastUsed", "bundlePath"},
         {"bundlePath"},
         decoder<AppLeftover>()},
        {"MapChild", toJson(sampleChild()), {"id", "name", "bytes"}, {}, decoder<MapChild>()},
        {"PersistedMapSlice",
         toJson(sampleCache().map.first()),
         {"name", "bytes", "children"},
         {},
         decoder<ScanCache::PersistedMapSlice>()},
        {"ScanCache",
         toJson(sampleCache()),
         {"savedAt", "items", "map", "largeFiles", "apps", "diskTotal", "diskUsed", "diskFree"},
         {"largeFiles", "apps"},
         decoder<ScanCache>()},
        {"CacheItem",
         toJson(sampleCache().items.first()),
         {"id", "name", "path", "bytes", "category", "safety", "detail", "genericName", "willComeBack"},
         {},
         decoder<CacheItem>()},
    };
}

} // namespace

TEST(RecordJson, WriterWritesEveryKeyAndReaderAcceptsIt) {
    for (const RecordForm& form : recordForms()) {
        QStringList expected = form.keysInOrder;
        // QJsonObject::keys returns its keys in sorted order, so the listed order is sorted before
        // the comparison.
        expected.sort();
        EXPECT_EQ(form.sample.keys(), expected) << form.record;
        EXPECT_TRUE(form.decodes(form.sample)) << form.record;
    }
}

// Removing a key and setting it to null must both succeed exactly when the key has a default,
// while a wrong type fails even for defaulted keys.
TEST(RecordJson, MissingNullOrWronglyTypedKeysFailExceptWhereADefaultExists) {
    for (const RecordForm& form : recordForms()) {
        for (const QString& key : form.keysInOrder) {
            const bool hasDefault = form.defaulted.contains(key);
            QJsonObject missing = form.sample;
            missing.remove(key);
            EXPECT_EQ(form.decodes(missing), hasDefault) << form.record << " without " << key.toStdString();

            QJsonObject null = form.sample;
            null[key] = QJsonValue::Null;
            EXPECT_EQ(form.decodes(null), hasDefault) << form.record << " null " << key.toStdString();

            QJsonObject wrong = form.sample;
            wrong[key] = wronglyTyped(form.sample[key]);
            EXPECT_FALSE(form.decodes(wrong)) << form.record << " wrong type " << key.toStdString();
        }
        QJsonObject extra = form.sample;
        // An unknown extra key is ignored, so newer writers can add keys without breaking this
        // reader.
        extra["unknownKey"] = QJsonArray{1, "x"};
        EXPECT_TRUE(form.decodes(extra)) << form.record;
        // Only objects are records: the same sample wrapped in an array, and a bare null, are both
        // rejected.
        EXPECT_FALSE(form.decodes(QJsonArray{form.sample})) << form.record;
        EXPECT_FALSE(form.decodes(QJsonValue(QJsonValue::Null))) << form.record;
    }
}

TEST(RecordJson, FractionalByteCountsAndBadIdentifiersFail) {
    QJsonObject child = toJson(sampleChild());
    // Byte counts arrive as JSON doubles; 1.5 is rejected while 2.0 reads back as integer 2, so
    // only whole values pass.
    child["bytes"] = 1.5;
    EXPECT_FALSE(MapChild::fromJson(child));
    child["bytes"] = 2.0;
    EXPECT_EQ(MapChild::fromJson(child)->bytes, 2);

    child = toJson(sampleChild());
    // The braced form is rejected, while lowercase text is accepted and equals the uppercase
    // sample id, so case does not matter but braces do.
    child["id"] = "{AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE}";
    EXPECT_FALSE(MapChild::fromJson(child));
    child["id"] = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
    EXPECT_EQ(MapChild::fromJson(child), sampleChild());
}

// Covers a restored entry whose path list is empty, and an empty document, which decodes to an
// empty list rather than to a failure.
TEST(HistoryDocument, RoundTripsThroughText) {
    HistoryEntry restored = sampleEntry();
    restored.id = QUuid::createUuid();
    restored.restored = true;
    restored.paths.clear();
    const QList<HistoryEntry> history{sampleEntry(), restored};
    EXPECT_EQ(decodeHistoryDocument(encodeHistoryDocument(history)), history);
    EXPECT_EQ(decodeHistoryDocument(encodeHistoryDocument({})), QList<HistoryEntry>());
}

TEST(HistoryDocument, EntriesWithoutListsAndFlagDecodeWithDefaults) {
    // The first entry leaves out the lists and the flag, and the second sets them to null; both
    // read as empty lists and false. The date is seconds from the reference epoch expected below,
    // so 10.5 is ten seconds and 500 ms after it.
    const QByteArray document = R"([{"id":"11111111-2222-4333-8444-555555555555","date":10.5,
        "bytes":42,"summary":"s"},{"id":"11111111-2222-4333-8444-555555555556","date":0,"bytes":1,
        "summary":"t","paths":null,"trashPaths":null,"names":null,"restored":null}])";
    const std::optional<QList<HistoryEntry>> history = decodeHistoryDocument(document);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 2);
    for (const HistoryEntry& entry : *history) {
        EXPECT_TRUE(entry.paths.isEmpty());
        EXPECT_TRUE(entry.trashPaths.isEmpty());
        EXPECT_TRUE(entry.names.isEmpty());
        EXPECT_FALSE(entry.restored);
    }
    EXPECT_EQ(history->at(0).date, utc(2001, 1, 1, 0, 0, 10, 500));
    EXPECT_EQ(history->at(0).bytes, 42);
}

TEST(HistoryDocument, OneBadEntryFailsTheWholeDocument) {
    // Each text has one fault: a missing required summary, a non-object entry, a non-string path,
    // an object in place of the array, empty text, truncated JSON, and trailing text after the
    // array.
    const char* documents[] = {
        R"([{"id":"11111111-2222-4333-8444-555555555555","date":1,"bytes":1}])", // no summary
        R"([{"id":"11111111-2222-4333-8444-555555555555","date":1,"bytes":1,"summary":"s"}, 5])",
        R"([{"id":"11111111-2222-4333-8444-555555555555","date":1,"bytes":1,"summary":"s","paths":["a",2]}])",
        R"({"id":"11111111-2222-4333-8444-555555555555","date":1,"bytes":1,"summary":"s"})",
        "",
        "[",
        "[] trailing",
    };
    for (const char* text : documents)
        EXPECT_FALSE(decodeHistoryDocument(text)) << text;
}

TEST(ScanCacheDocument, RoundTripsThroughText) {
    const ScanCache cache = sampleCache();
    EXPECT_EQ(decodeScanCacheDocument(encodeScanCacheDocument(cache)), cache);

    // The largest qint64 total, a negative free figure and an empty map must all come back
    // unchanged.
    ScanCache extremes = cache;
    extremes.diskTotal = std::numeric_limits<qint64>::max();
    extremes.diskFree = -1;
    extremes.map.clear();
    EXPECT_EQ(decodeScanCacheDocument(encodeScanCacheDocument(extremes)), extremes);
}

// Only largeFiles and apps may be left out; the items still read back in full, while a missing
// disk figure fails the whole snapshot.
TEST(ScanCacheDocument, MissingListsDefaultAndMissingDiskFiguresFail) {
    QJsonObject json = toJson(sampleCache());
    json.remove("largeFiles");
    json.remove("apps");
    const std::optional<ScanCache> cache = decodeScanCacheDocument(QJsonDocument(json).toJson());
    ASSERT_TRUE(cache);
    EXPECT_TRUE(cache->largeFiles.isEmpty());
    EXPECT_TRUE(cache->apps.isEmpty());
    EXPECT_EQ(cache->items, sampleCache().items);

    json.remove("diskFree");
    EXPECT_FALSE(decodeScanCacheDocument(QJsonDocument(json).toJson()));
}

TEST(ScanCacheDocument, ABadNestedRecordFailsTheWholeSnapshot) {
    // Each breakage spoils one nested value: an unknown category, a map child without an id, a
    // byte count written as a string, an empty large-file object, and savedAt given as date text
    // instead of the form the writer uses.
    const std::function<void(QJsonObject&)> breakages[] = {
        [](QJsonObject& j) {
            QJsonArray items = j["items"].toArray();
            QJsonObject item = items[0].toObject();
            item["category"] = "browser";
            items[0] = item;
            j["items"] = items;
        },
        [](QJsonObject& j) {
            QJsonArray map = j["map"].toArray();
            QJsonObject slice = map[0].toObject();
            QJsonArray children = slice["children"].toArray();
            QJsonObject child = children[0].toObject();
            child.remove("id");
            children[0] = child;
            slice["children"] = children;
            map[0] = slice;
            j["map"] = map;
        },
        [](QJsonObject& j) {
            QJsonArray apps = j["apps"].toArray();
            QJsonObject app = apps[0].toObject();
            app["leftoverBytes"] = "0";
            apps[0] = app;
            j["apps"] = apps;
        },
        [](QJsonObject& j) { j["largeFiles"] = QJsonArray{QJsonObject{}}; },
        [](QJsonObject& j) { j["savedAt"] = "2026-12-16"; },
    };
    for (const auto& breakage : breakages) {
        QJsonObject json = toJson(sampleCache());
        breakage(json);
        EXPECT_FALSE(decodeScanCacheDocument(QJsonDocument(json).toJson()));
    }
    // A top-level array is not a snapshot.
    EXPECT_FALSE(decodeScanCacheDocument("[]"));
}

TEST(AppLeftoverJson, MissingBundlePathIsEmpty) {
    QJsonObject json = toJson(sampleApp());
    // bundlePath is the one AppLeftover key with a default, an empty string.
    json.remove("bundlePath");
    const std::optional<AppLeftover> app = AppLeftover::fromJson(json);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundlePath, QString());
    EXPECT_EQ(app->name, "Editor");
}

// The empty path keeps only the version and variant bits set. A 300 character path still yields
// version 4 and DCE variant bits, and an accented letter gives a different id than its plain form.
TEST(StableID, FoldsThePathBytesIntoAVersion4ShapedIdentifier) {
    EXPECT_EQ(Json::uuidText(LargeFileItem::stableID("")), "00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(Json::uuidText(LargeFileItem::stableID("abc")), "C2636562-0000-4300-8000-000000000000");
    const QString path = "/Users/a/Movies/Über film.mov";
    EXPECT_EQ(LargeFileItem::stableID(path), LargeFileItem::stableID(path));
    EXPECT_NE(LargeFileItem::stableID(path), LargeFileItem::stableID("/Users/a/Movies/Uber film.mov"));
    const QUuid id = LargeFileItem::stableID(QString(300, u'z'));
    EXPECT_EQ(id.version(), QUuid::Random);
    EXPECT_EQ(id.variant(), QUuid::DCE);
}

TEST(HistoryEntry, NewEntriesGetAFreshIdAndTheCurrentTime) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // Only bytes and summary are given, so id and date come from their defaults: a fresh non-null
    // id for each entry and the current UTC time.
    const HistoryEntry a{.bytes = 1, .summary = "a"};
    const HistoryEntry b{.bytes = 1, .summary = "a"};
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_GE(a.date, before);
    EXPECT_LE(a.date, QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(a.restored);
}

TEST(HistoryEntry, TrashRecordsPairPathsUpToTheShorterList) {
    HistoryEntry entry = sampleEntry();
    // Three paths against two trash paths give two records. The record name is the last path
    // component, ignoring a trailing slash, and the names list plays no part in it.
    entry.paths = {"/Users/a/Library/Caches/foo", "/Users/a/x/", "/Users/a/three"};
    entry.trashPaths = {"/Users/a/.local/share/Trash/files/foo", "/Users/a/.local/share/Trash/files/x"};
    entry.names = {"ignored"};
    const QList<TrashRecord> records = entry.trashRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0],
              (TrashRecord{"/Users/a/Library/Caches/foo", "/Users/a/.local/share/Trash/files/foo", 0, "foo"}));
    EXPECT_EQ(records[1].name, "x");
    EXPECT_EQ(records[1].trashURL, "/Users/a/.local/share/Trash/files/x");

    entry.trashPaths.clear();
    // With no trash paths there is nothing to pair, whatever the paths list holds.
    EXPECT_TRUE(entry.trashRecords().isEmpty());
}

TEST(HistoryEntry, FormattedDateByDay) {
    // Today and Yesterday labels carry a 12-hour clock time. Anything earlier, including the same
    // day a year before, and a later date in the same year, show only the month and day.
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0)); // local time
    struct Case {
        QDateTime date;
        const char* expected;
    };
    const Case cases[] = {
        {QDateTime(QDate(2025, 3, 10), QTime(9, 5)), "Today, 9:05 AM"},
        {QDateTime(QDate(2025, 3, 10), QTime(0, 0)), "Today, 12:00 AM"},
        {QDateTime(QDate(2025, 3, 10), QTime(23, 59)), "Today, 11:59 PM"},
        {QDateTime(QDate(2025, 3, 9), QTime(15, 7)), "Yesterday, 3:07 PM"},
        {QDateTime(QDate(2025, 3, 9), QTime(0, 0)), "Yesterday, 12:00 AM"},
        {QDateTime(QDate(2025, 3, 8), QTime(23, 59)), "Mar 8"},
        {QDateTime(QDate(2024, 3, 4), QTime(9, 5)), "Mar 4"},
        {QDateTime(QDate(2025, 12, 25), QTime(9, 5)), "Dec 25"},
    };
    for (const Case& c : cases) {
        HistoryEntry entry = sampleEntry();
        entry.date = c.date.toUTC(); // stored dates come back in UTC
        EXPECT_EQ(entry.formattedDate(now), c.expected);
    }
    HistoryEntry current = sampleEntry();
    current.date = QDateTime::currentDateTimeUtc();
    // Without an argument, formattedDate measures against the current time.
    EXPECT_TRUE(current.formattedDate().startsWith("Today, "));
}

TEST(MapRecords, EqualityAndFreshIds) {
    EXPECT_EQ(sampleChild(), sampleChild());
    MapChild other = sampleChild();
    other.bytes += 1;
    EXPECT_NE(other, sampleChild());
    // Default MapChild values each get a fresh id, so two of them never compare equal.
    EXPECT_NE(MapChild{}.id, MapChild{}.id);
    const MapSlice slice{
        .name = "Apps", .bytes = 5, .color = MapPalette::mapColor("Apps"), .children = {sampleChild()}};
    EXPECT_FALSE(slice.id.isNull());
    // A slice's color for Apps is the palette's Apps color.
    EXPECT_EQ(slice.color, MapPalette::mapApps());
}

TEST(RecordEquality, LargeFilesAndAppsCompareEveryField) {
    // One changed field in each record type is enough to make the records unequal.
    EXPECT_EQ(sampleLargeFile(), sampleLargeFile());
    LargeFileItem file = sampleLargeFile();
    file.kind = "Movie";
    EXPECT_NE(file, sampleLargeFile());
    EXPECT_EQ(sampleApp(), sampleApp());
    AppLeftover app = sampleApp();
    app.lastUsed = "today";
    EXPECT_NE(app, sampleApp());
    EXPECT_EQ(sampleEntry(), sampleEntry());
    HistoryEntry entry = sampleEntry();
    entry.restored = true;
    EXPECT_NE(entry, sampleEntry());
}
