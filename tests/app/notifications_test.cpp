/*
 * Checks that sheet kinds parse only from their exact raw strings, with no case folding or
 * trimming, and convert back to the same text. It also checks that each posting helper sends one
 * notification carrying the expected payload keys.
 */
#include "app/notification_spy.h"
#include "app/notifications.h"
#include "app/sheet_kind.h"

#include <gtest/gtest.h>

TEST(SheetKind, OnlyTheSixExactRawValues) {
    const std::vector<std::pair<QString, std::optional<SheetKind>>> cases = {
        {"onboarding", SheetKind::onboarding},
        {"settings", SheetKind::settings},
        {"about", SheetKind::about},
        {"help", SheetKind::help},
        {"rules", SheetKind::rules},
        {"keys", SheetKind::keys},
        {"Settings", std::nullopt},
        {"", std::nullopt},
        {"settings ", std::nullopt},
    };
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text.toStdString());
        // Capitalised, empty and trailing-space variants must all fail to parse.
        EXPECT_EQ(fromRawValue<SheetKind>(text), kind);
        // Only valid kinds are converted back, and the result must equal the input text.
        if (kind) {
            EXPECT_EQ(rawValue(*kind), text);
        }
    }
}

TEST(Notifications, PostingHelpersCarryTheirPayloads) {
    NotificationSpy spy;
    Notifications::postShowSheet(SheetKind::rules);
    const QUuid id("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}");
    Notifications::postQuickLook(id);
    Notifications::postToast("Hello");
    Notifications::postToast("Moved", true);
    Notifications::postStateChanged();

    // Five helper calls must give exactly five posts, with none extra.
    ASSERT_EQ(spy.posts.size(), 5u);
    EXPECT_EQ(spy.payloads("DuskmereShowSheet").at(0).value("kind"), QVariant("rules"));
    // The id arrives as a string of upper-case hex without braces.
    EXPECT_EQ(spy.payloads("DuskmereQuickLook").at(0).value("id"), QVariant("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    const auto toasts = spy.payloads("DuskmereToast");
    EXPECT_EQ(toasts.at(0).value("message"), QVariant("Hello"));
    // A toast posted without the second argument carries undo false.
    EXPECT_EQ(toasts.at(0).value("undo"), QVariant(false));
    EXPECT_EQ(toasts.at(1).value("undo"), QVariant(true));
    // A state change carries an empty user info map.
    EXPECT_TRUE(spy.payloads("DuskmereStateChanged").at(0).isEmpty());
}
