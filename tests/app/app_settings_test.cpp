/*
 * Checks how AppSettings decodes and encodes its JSON document and edits its protected-path list,
 * and how SettingsStore loads once, hands out copies, saves and posts. Decoding is table-driven:
 * each case pairs a document with the settings it must yield, or with nullopt when the whole
 * document must be rejected. Store tests reset UserDefaults and the store between phases to stand
 * for a relaunch.
 */
#include "app/app_settings.h"
#include "app/notification_spy.h"
#include "app/notifications.h"
#include "app/settings_store.h"
#include "platform/user_defaults.h"
#include "support/temp_home.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// One decode case; expected is nullopt where the document as a whole must be rejected.
struct DocumentCase {
    const char* name;
    QByteArray json;
    std::optional<AppSettings> expected;
};

// Default settings with one edit applied, so each case names only the fields it changes.
AppSettings with(const std::function<void(AppSettings&)>& edit) {
    AppSettings s;
    edit(s);
    return s;
}

} // namespace

TEST(AppSettingsJson, DocumentsDecodeAsTheirKeysSay) {
    // A null value counts as absent and takes the default, while one wrong type anywhere, even a
    // whole number written as 200.5 or a Bool given as 1, rejects the whole document rather than
    // that one field.
    const std::vector<DocumentCase> cases = {
        {"empty object", "{}", AppSettings{}},
        {"only the threshold", R"({"largeFileMinMB": 200})", with([](AppSettings& s) { s.largeFileMinMB = 200; })},
        {"null values take defaults", R"({"scanBuilders": null, "appearance": null, "protectedPaths": null})",
         AppSettings{}},
        {"unknown keys are ignored", R"({"zoom": 3, "onboardingComplete": true})",
         with([](AppSettings& s) { s.onboardingComplete = true; })},
        {"every field", R"({"onboardingComplete": true, "protectedPaths": ["/a", "/b/"], "scanEveryday": false,
            "scanBackups": false, "scanBuilders": false, "largeFileMinMB": 5000, "launchAtLogin": true,
            "menuBarItem": false, "scheduleEnabled": true, "appearance": "light", "lowSpaceAlerts": true,
            "notifyScanFinished": false, "scheduleFrequency": "Daily"})",
         with([](AppSettings& s) {
             s.onboardingComplete = true;
             s.protectedPaths = {"/a", "/b/"};
             s.scanEveryday = s.scanBackups = s.scanBuilders = false;
             s.largeFileMinMB = 5000;
             s.launchAtLogin = true;
             s.menuBarItem = false;
             s.scheduleEnabled = true;
             s.appearance = "light";
             s.lowSpaceAlerts = true;
             s.notifyScanFinished = false;
             s.scheduleFrequency = "Daily";
         })},
        {"a Bool given as text", R"({"scanBuilders": "yes"})", std::nullopt},
        {"a Bool given as number", R"({"menuBarItem": 1})", std::nullopt},
        {"a fractional threshold", R"({"largeFileMinMB": 200.5})", std::nullopt},
        {"a threshold given as text", R"({"largeFileMinMB": "200"})", std::nullopt},
        {"a list holding a number", R"({"protectedPaths": ["/a", 3]})", std::nullopt},
        {"a text given as number", R"({"appearance": 1})", std::nullopt},
        {"not an object", "[]", std::nullopt},
        {"not JSON", "{", std::nullopt},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppSettings::decode(c.json), c.expected);
    }
}

TEST(AppSettingsJson, WritesExactlyTheThirteenKeys) {
    // Defaults encode to all thirteen keys, among them a 500 MB threshold and a Weekly schedule; a
    // changed copy must come back unchanged after encode and then decode.
    const QJsonObject object = QJsonDocument::fromJson(AppSettings{}.encode()).object();
    EXPECT_EQ(object.keys().size(), 13);
    EXPECT_EQ(object.value("largeFileMinMB").toInteger(), 500);
    EXPECT_EQ(object.value("scheduleFrequency").toString(), "Weekly");
    const AppSettings changed = with([](AppSettings& s) {
        s.protectedPaths = {"/x"};
        s.largeFileMinMB = 1234;
    });
    EXPECT_EQ(AppSettings::decode(changed.encode()), changed);
}

TEST(AppSettingsJson, ProtectedListEdits) {
    AppSettings s;
    s.addProtectedPath("/a");
    s.addProtectedPath("/a");
    s.addProtectedPath("/a/");
    // Adding compares exact strings: a second /a is dropped, but /a/ is kept as a separate entry;
    // removing takes out every copy, so both /a entries go.
    EXPECT_EQ(s.protectedPaths, QStringList({"/a", "/a/"}));
    s.protectedPaths = {"/a", "/b", "/a"};
    s.removeProtectedPath("/a");
    EXPECT_EQ(s.protectedPaths, QStringList({"/b"}));
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // Resets UserDefaults and the store, so the next current() reads the stored document afresh,
    // as a new launch would.
    void fresh() {
        UserDefaults::resetStandardForTesting();
        SettingsStore::resetForTesting();
    }
    // The raw settings document in UserDefaults, or nullopt while none has been written.
    std::optional<QByteArray> stored() { return UserDefaults::standard().data(SettingsStore::preferenceKey); }

    testing_support::TempHome home;
};

TEST_F(SettingsStoreTest, FirstLaunchUsesDefaultsAndStoresNothing) {
    EXPECT_EQ(SettingsStore::current(), AppSettings{});
    EXPECT_FALSE(stored());
}

TEST_F(SettingsStoreTest, UnreadableDocumentGivesDefaultsAndStaysUntilTheNextChange) {
    const QByteArray bad = R"({"scanBuilders": "no", "largeFileMinMB": 200})";
    UserDefaults::standard().setData(SettingsStore::preferenceKey, bad);
    fresh();
    EXPECT_EQ(SettingsStore::current(), AppSettings{});
    EXPECT_EQ(stored(), bad);
    SettingsStore::update([](AppSettings& s) { s.scanBackups = false; });
    // The update writes defaults plus the change, not the rejected document's values: scanBuilders
    // reads true again, although the bad document held a value for it.
    const std::optional<AppSettings> saved = AppSettings::decode(*stored());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->scanBackups);
    EXPECT_TRUE(saved->scanBuilders);
}

TEST_F(SettingsStoreTest, LoadsOnceAndHandsOutCopies) {
    UserDefaults::standard().setData(SettingsStore::preferenceKey, R"({"largeFileMinMB": 200, "extra": 1})");
    fresh();
    AppSettings copy = SettingsStore::current();
    EXPECT_EQ(copy.largeFileMinMB, 200);
    copy.largeFileMinMB = 9;
    // current() hands out copies: editing one leaves the store's value at 200.
    EXPECT_EQ(SettingsStore::current().largeFileMinMB, 200);
    // Written behind the store's back: not read again during the run.
    UserDefaults::standard().setData(SettingsStore::preferenceKey, R"({"largeFileMinMB": 700})");
    EXPECT_EQ(SettingsStore::current().largeFileMinMB, 200);
    SettingsStore::update([](AppSettings&) {});
    const QJsonObject object = QJsonDocument::fromJson(*stored()).object();
    EXPECT_EQ(object.keys().size(), 13);
    // A no-op update still rewrites the full thirteen-key document from the loaded value, so the
    // unknown extra key is dropped and the 700 written behind the store's back becomes 200 again.
    EXPECT_EQ(object.value("largeFileMinMB").toInteger(), 200);
}

TEST_F(SettingsStoreTest, EveryUpdateSavesAndPostsOnce) {
    NotificationSpy spy;
    SettingsStore::update([](AppSettings&) {});
    EXPECT_EQ(spy.count(Notifications::settingsChanged), 1);
    EXPECT_TRUE(stored());
    SettingsStore::update([](AppSettings& s) { s.addProtectedPath("/p"); });
    EXPECT_EQ(spy.count(Notifications::settingsChanged), 2);
    SettingsStore::completeOnboarding();
    SettingsStore::completeOnboarding();
    // completeOnboarding posts settingsChanged on every call, even when onboarding is already
    // complete, so two calls add two; none of these updates posts stateChanged.
    EXPECT_EQ(spy.count(Notifications::settingsChanged), 4);
    EXPECT_EQ(spy.count(Notifications::stateChanged), 0);
    fresh();
    EXPECT_TRUE(SettingsStore::current().onboardingComplete);
    EXPECT_EQ(SettingsStore::current().protectedPaths, QStringList({"/p"}));
}
