/*
 * Checks that PropertyList::parse turns a well-formed XML property list into a QVariant tree and
 * turns anything else into an empty result, never a partial value. A single dictionary covers each
 * value kind: maps, lists, strings, 64-bit integers, reals, booleans, UTC dates and byte arrays. A
 * table of bad inputs and a very deep nesting must all yield nothing. readFile is checked on a
 * missing path and then on a file written with one string.
 */
#include "platform/property_list.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Wraps a body in the XML declaration, the doctype and the plist root, so each case states only
// the value under test. The body must be exactly one value for the result to be accepted.
QByteArray plist(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

TEST(PropertyList, ReadsEveryValueKind) {
    // One dictionary holds one entry per value kind. It includes an entity inside a string,
    // whitespace and a line break inside the data text, and an array that nests an empty dict and
    // an empty array.
    const auto value = PropertyList::parse(plist(R"(<dict>
        <key>Name</key><string>Backup &amp; more</string>
        <key>Count</key><integer>-42</integer>
        <key>Ratio</key><real>2.5</real>
        <key>On</key><true/>
        <key>Off</key><false/>
        <key>When</key><date>2024-03-05T10:11:12Z</date>
        <key>Blob</key><data>
            aGVs
            bG8=
        </data>
        <key>List</key><array><string>a</string><dict/><array/></array>
    </dict>)"));
    ASSERT_TRUE(value);
    ASSERT_EQ(value->typeId(), QMetaType::QVariantMap);
    const QVariantMap map = value->toMap();
    EXPECT_EQ(map.value("Name"), QVariant(QStringLiteral("Backup & more")));
    // The integer is checked by its type as well as by its value, since an int variant would also
    // compare equal to -42.
    EXPECT_EQ(map.value("Count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("Count").toLongLong(), -42);
    EXPECT_EQ(map.value("Ratio").toDouble(), 2.5);
    EXPECT_EQ(map.value("On"), QVariant(true));
    EXPECT_EQ(map.value("Off"), QVariant(false));
    EXPECT_EQ(map.value("When").typeId(), QMetaType::QDateTime);
    // The trailing Z in the markup makes the date UTC; a local date-time would not compare equal
    // here.
    EXPECT_EQ(map.value("When").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::UTC));
    EXPECT_EQ(map.value("Blob").toByteArray(), QByteArray("hello"));
    const QVariantList list = map.value("List").toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], QVariant(QStringLiteral("a")));
    // The empty dict and the empty array keep their own kinds instead of becoming null variants.
    EXPECT_EQ(list[1].typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(list[2].typeId(), QMetaType::QVariantList);
}

TEST(PropertyList, AnythingElseIsNotAPropertyList) {
    // Every entry must give no value: empty data, a binary header, JSON, a key with no value or a
    // value with no key, bad integer, date or data text, an unknown element, two or zero top-level
    // values, the wrong root, unclosed markup, and text inside an empty boolean element.
    const QByteArray cases[] = {
        "",
        QByteArray("bplist00\x00\x01\x02", 11),
        "{\"Destinations\": []}",
        "<plist><dict><key>a</key></dict></plist>",                         // key without value
        "<plist><dict><string>a</string><string>b</string></dict></plist>", // value without key
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><date>not a date</date></plist>",
        "<plist><data>***</data></plist>",
        "<plist><widget/></plist>",
        "<plist><string>a</string><string>b</string></plist>", // two top-level values
        "<plist></plist>",
        "<notplist><string>a</string></notplist>",
        "<plist><array><string>a</string></plist>", // not well-formed
        "<plist><true>yes</true></plist>",
    };
    // The failing input is printed with the expectation, so the case can be told apart.
    for (const QByteArray& data : cases)
        EXPECT_FALSE(PropertyList::parse(data)) << data.toStdString();
}

TEST(PropertyList, DeepNestingIsRefusedNotACrash) {
    // 5000 balanced, well-formed nested arrays; parse must refuse them rather than recurse until
    // the stack runs out.
    QByteArray body;
    for (int i = 0; i < 5000; ++i)
        body += "<array>";
    for (int i = 0; i < 5000; ++i)
        body += "</array>";
    EXPECT_FALSE(PropertyList::parse(plist(body)));
}

TEST(PropertyList, ReadFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.plist");
    // Called before anything is written, so this covers a path that does not exist.
    EXPECT_FALSE(PropertyList::readFile(path)); // missing
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plist("<string>x</string>"));
    file.close();
    const auto value = PropertyList::readFile(path);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, QVariant(QStringLiteral("x")));
}

} // namespace
