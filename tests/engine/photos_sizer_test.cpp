/*
 * Tests measuring the Pictures folder: escaping a path into script text, building the size script,
 * reading a size from the script's answer, and measure, which asks an injected script runner,
 * stores a good answer with the time, and otherwise falls back to a stored size under a week old.
 * Fixture gives each test its own temporary home, preferences file, Pictures folder, a counter for
 * the allow callback and a fixed clock.
 */
#include "engine/photos_sizer.h"
#include "platform/user_defaults.h"
#include "support/temp_home.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace PhotosSizer;

// A fixed clock keeps the age arithmetic exact; at turns a moment into seconds since the epoch as
// a double, the form stored under kDateKey.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
double at(const QDateTime& d) { return double(d.toMSecsSinceEpoch()) / 1000.0; }

TEST(PhotosSizer, EscapesForAScriptText) {
    EXPECT_EQ(escapeForScriptText("/Users/a/Pictures"), "/Users/a/Pictures");
    EXPECT_EQ(escapeForScriptText("a\"b"), "a\\\"b");
    EXPECT_EQ(escapeForScriptText("a\\b"), "a\\\\b");
    // Backslashes first, so an escaped quote is not escaped twice.
    EXPECT_EQ(escapeForScriptText("\\\""), "\\\\\\\"");
}

TEST(PhotosSizer, ScriptText) {
    EXPECT_EQ(sizeScript("/Users/a \"b\"/Pictures"),
              "tell application \"Finder\"\n"
              "  try\n"
              "    set p to (POSIX file \"/Users/a \\\"b\\\"/Pictures\") as alias\n"
              "    set s to size of p\n"
              "    if s is missing value then return \"0\"\n"
              "    return (s as integer) as string\n"
              "  on error\n"
              "    return \"0\"\n"
              "  end try\n"
              "end tell");
}

TEST(PhotosSizer, ReadsTheAnswer) {
    // Text wins only when it is a plain positive decimal; otherwise the double is tried, so 7.9
    // gives 7, while 0.9 truncates to 0 and NaN is skipped, leaving the int32 (3 and 4). Zero,
    // negatives, 1e30 and a number beyond qint64 give no size.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::optional<QString> text;
        double d;
        qint32 i;
        std::optional<qint64> expected;
    } cases[] = {
        {"1234", 0, 0, 1234},
        {"+12", 0, 0, 12},
        {"0", 0, 0, std::nullopt},
        {"-5", 0, 0, std::nullopt},
        {"12abc", 0, 0, std::nullopt},
        {" 12", 0, 0, std::nullopt},
        {"", 7.9, 0, 7},
        {std::nullopt, 0.9, 3, 3},
        {"0", 0, 0, std::nullopt},
        {"junk", nan, 4, 4},
        {"junk", 1e30, 0, std::nullopt},
        {"99999999999999999999", 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        ScriptAnswer answer;
        answer.stringValue = c.text;
        answer.doubleValue = c.d;
        answer.int32Value = c.i;
        EXPECT_EQ(sizeFromAnswer(answer), c.expected) << c.text.value_or("<none>").toStdString() << " " << c.d;
    }
}

struct Fixture {
    testing_support::TempHome home;
    // Fields initialise in declaration order, so home exists before defaults and pictures are
    // created inside it.
    UserDefaults defaults{home.file("prefs.json")};
    QString pictures = home.makeDir("Pictures");
    int allowCalls = 0;
    // Counts calls to the allow callback; the tests show it fires only once the folder exists and
    // a runner is present.
    std::function<void()> onAllow = [this] { ++allowCalls; };
    std::function<QDateTime()> clock = [] { return kNow; };

    void remember(qint64 bytes, const QDateTime& when) {
        defaults.setInteger(kBytesKey, bytes);
        defaults.setDouble(kDateKey, at(when));
    }
    // Builds a runner that ignores the script it is given and answers with the fixed text.
    static ScriptRunner answering(const char* text) {
        return [text](const QString&) {
            ScriptAnswer a;
            a.stringValue = QString::fromUtf8(text);
            return std::optional<ScriptAnswer>(a);
        };
    }
};

TEST(PhotosSizer, NoPicturesFolder) {
    Fixture f;
    f.remember(500, kNow);
    // A missing folder returns 0 before any runner or allow step, and the stored 500 is left as it
    // was.
    EXPECT_EQ(measure(f.home.file("Nope"), f.onAllow, Fixture::answering("9"), f.defaults, f.clock), 0);
    EXPECT_EQ(f.allowCalls, 0);
    EXPECT_EQ(f.defaults.integer(kBytesKey), 500);
}

TEST(PhotosSizer, AnAnswerIsRemembered) {
    Fixture f;
    QString asked;
    const ScriptRunner runner = [&asked](const QString& source) {
        asked = source;
        ScriptAnswer a;
        a.stringValue = "4096";
        return std::optional<ScriptAnswer>(a);
    };
    EXPECT_EQ(measure(f.pictures, f.onAllow, runner, f.defaults, f.clock), 4096);
    EXPECT_EQ(f.allowCalls, 1);
    EXPECT_EQ(asked, sizeScript(f.pictures));
    EXPECT_EQ(f.defaults.integer(kBytesKey), 4096);
    EXPECT_EQ(f.defaults.doubleValue(kDateKey), at(kNow));
}

TEST(PhotosSizer, RememberedSizeWindow) {
    const struct {
        qint64 stored;
        qint64 ageSeconds;
        qint64 expected;
    } cases[] = {
        {800, 3 * 86400, 800},
        {800, 8 * 86400, 0},
        {800, 604799, 800},
        {800, 604800, 0},
        {800, -86400, 800}, // stored "in the future" counts as fresh
        {0, 0, 0},
        {-5, 0, 0},
    };
    // A remembered size counts while its age is under 604800 seconds: 604799 passes and 604800
    // does not; a date in the future counts, and a stored size of zero or less is not used.
    for (const auto& c : cases) {
        Fixture f;
        f.remember(c.stored, kNow.addSecs(-c.ageSeconds));
        // The host answers "0": the remembered size stands in.
        EXPECT_EQ(measure(f.pictures, f.onAllow, Fixture::answering("0"), f.defaults, f.clock), c.expected)
            << c.stored << " " << c.ageSeconds;
        EXPECT_EQ(f.defaults.integer(kBytesKey), c.stored); // the fallback writes nothing
    }
    Fixture f;
    // Data instead of an integer, and an integer with no date, both read as nothing remembered.
    f.defaults.setData(kBytesKey, "800");
    EXPECT_EQ(rememberedBytes(f.defaults, kNow), 0);
    Fixture noDate;
    noDate.defaults.setInteger(kBytesKey, 800); // stored at 1970: long stale
    EXPECT_EQ(rememberedBytes(noDate.defaults, kNow), 0);
}

TEST(PhotosSizer, WithoutAScriptingHostNobodyIsAskedToAllow) {
    Fixture f;
    f.remember(1234, kNow.addDays(-1));
    // An empty runner skips the allow callback and falls straight to the stored 1234; a runner
    // that returns nothing still triggers the callback once before the same fallback.
    EXPECT_EQ(measure(f.pictures, f.onAllow, ScriptRunner{}, f.defaults, f.clock), 1234);
    EXPECT_EQ(f.allowCalls, 0);

    const ScriptRunner failing = [](const QString&) { return std::optional<ScriptAnswer>(); };
    EXPECT_EQ(measure(f.pictures, f.onAllow, failing, f.defaults, f.clock), 1234);
    EXPECT_EQ(f.allowCalls, 1);

    // The process-wide entry: no host here, and nothing stored in this home.
    int calls = 0;
    EXPECT_EQ(measure([&calls] { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
}

} // namespace
