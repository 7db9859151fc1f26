/*
 * Tests the settings sheet through SheetTest's presenter. Each test opens a tab, finds controls by
 * their visible titles and clicks them. It then checks the value in SettingsStore, the
 * notifications counted by the fixture's spy, and the rebuilt view. Views removed by a click are
 * deleted later, so tests call settle before reading the new layout. Folder choices are set
 * through chosenFolder, and each chooser request is recorded in panelRequests. The last two tests
 * check SettingsToggle and SettingsSegment on their own, outside any sheet.
 */
#include "app/settings_store.h"
#include "engine/app_format.h"
#include "sheet_fixture.h"
#include "ui/sheets/settings_controller.h"
#include "ui/sheets/settings_nav_button.h"
#include "ui/sheets/settings_segment.h"
#include "ui/sheets/settings_tab.h"
#include "ui/sheets/settings_toggle.h"

#include <QSlider>

#include <limits>

namespace {

class SettingsSheetTest : public SheetTest {
protected:
    // The tab is made pending before the sheet is presented, so the controller opens directly on
    // it.
    SettingsController* open(SettingsTab tab) {
        SettingsTabs::setPending(tab);
        presenter->present(SheetKind::settings);
        return currentAs<SettingsController>();
    }
    // The switch in the row titled `title`.
    static SettingsToggle* toggleOf(SettingsController* sheet, const QString& title) {
        for (TextLabel* label : visibleLabels(sheet->contentHost())) {
            if (label->text() != title)
                continue;
            for (QWidget* w = label->parentWidget(); w; w = w->parentWidget()) {
                if (auto* toggle = w->findChild<SettingsToggle*>())
                    return toggle;
            }
        }
        return nullptr;
    }
    // On the protected-items tab each listed entry carries one Remove button, so the count equals
    // the number of entries shown.
    static QList<PillButton*> removeButtons(SettingsController* sheet) {
        return visibleButtons(sheet->contentHost(), QStringLiteral("Remove"));
    }
    // Reads the store rather than the view, so it reflects changes the tab has not yet redrawn.
    static QStringList storedPaths() { return SettingsStore::current().protectedPaths; }
};

// Clicking a nav button selects its tab and deselects the previous one. navTap with an
// out-of-range number, a non-number or an empty identifier leaves the tab unchanged. Raw value 3
// is the last tab and 4 has none.
TEST_F(SettingsSheetTest, TabButtonsSwitchTheTabAndIdentifiersThatNameNoTabChangeNothing) {
    SettingsController* sheet = open(SettingsTab::general);
    EXPECT_TRUE(showsText(sheet->contentHost(), QStringLiteral("How Duskmere behaves on your Mac.")));
    click(sheet->navButtons().value(SettingsTab::notifications));
    settle();
    EXPECT_EQ(sheet->tab(), SettingsTab::notifications);
    EXPECT_TRUE(sheet->navButtons().value(SettingsTab::notifications)->isSelected());
    EXPECT_FALSE(sheet->navButtons().value(SettingsTab::general)->isSelected());
    EXPECT_TRUE(showsText(sheet->contentHost(), QStringLiteral("What we email and notify you about.")));
    for (const QString& identifier : {QStringLiteral("4"), QStringLiteral("-1"), QStringLiteral("x"), QString()}) {
        sheet->navTap(identifier);
        EXPECT_EQ(sheet->tab(), SettingsTab::notifications) << identifier.toStdString();
    }
    EXPECT_EQ(settingsTabFromRawValue(3), SettingsTab::protectedItems);
    EXPECT_FALSE(settingsTabFromRawValue(4).has_value());
}

// Each case reads one field. Two clicks must flip it and flip it back, with exactly one
// settingsChanged posted per click. The spy is cleared per case so earlier cases do not add to the
// count.
TEST_F(SettingsSheetTest, EachSwitchWritesItsFieldThroughTheStore) {
    struct Case {
        SettingsTab tab;
        const char* title;
        std::function<bool(const AppSettings&)> field;
    };
    const QList<Case> cases = {
        {SettingsTab::general, "Open at login", [](const AppSettings& s) { return s.launchAtLogin; }},
        {SettingsTab::general, "Show in menu bar", [](const AppSettings& s) { return s.menuBarItem; }},
        {SettingsTab::notifications, "Low space alerts", [](const AppSettings& s) { return s.lowSpaceAlerts; }},
        {SettingsTab::notifications, "Scan finished", [](const AppSettings& s) { return s.notifyScanFinished; }},
        {SettingsTab::scanning, "Everyday junk", [](const AppSettings& s) { return s.scanEveryday; }},
        {SettingsTab::scanning, "iOS backups and updates", [](const AppSettings& s) { return s.scanBackups; }},
        {SettingsTab::scanning, "Builders and AI tools", [](const AppSettings& s) { return s.scanBuilders; }},
    };
    for (const Case& c : cases) {
        SettingsController* sheet = open(c.tab);
        SettingsToggle* toggle = toggleOf(sheet, QString::fromUtf8(c.title));
        ASSERT_NE(toggle, nullptr) << c.title;
        const bool before = c.field(SettingsStore::current());
        EXPECT_EQ(toggle->isOn(), before) << c.title;
        spy.clear();
        click(toggle);
        EXPECT_EQ(c.field(SettingsStore::current()), !before) << c.title;
        click(toggle);
        EXPECT_EQ(c.field(SettingsStore::current()), before) << c.title;
        EXPECT_EQ(spy.count(Notifications::settingsChanged), 2) << c.title;
    }

    // The Move to Trash switch stays on and stores nothing.
    SettingsController* sheet = open(SettingsTab::general);
    SettingsToggle* always = toggleOf(sheet, QStringLiteral("Move to Trash"));
    ASSERT_NE(always, nullptr);
    spy.clear();
    click(always);
    EXPECT_TRUE(always->isOn());
    EXPECT_EQ(spy.count(Notifications::settingsChanged), 0);
}

// Starts from a stored value the segment does not offer, to check the fallback before any click.
// Clicking Light then stores "light" and switches the application appearance while the sheet stays
// open.
TEST_F(SettingsSheetTest, TheAppearanceSegmentStoresAndSwitchesTheApplicationAtOnce) {
    SettingsStore::update([](AppSettings& s) { s.appearance = QStringLiteral("sepia"); });
    SettingsController* sheet = open(SettingsTab::general);
    auto* segment = sheet->contentHost()->findChild<SettingsSegment*>();
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->selected(), 1); // anything but "light" shows Dark
    const QRect light = segment->buttonRects().value(0);
    QTest::mouseClick(segment, Qt::LeftButton, {}, light.center());
    settle();
    EXPECT_EQ(SettingsStore::current().appearance, QStringLiteral("light"));
    EXPECT_EQ(Appearances::application(), Appearance::light);
    // The tab was drawn again, with Light selected, in the sheet's own colours.
    auto* redrawn = sheet->contentHost()->findChild<SettingsSegment*>();
    ASSERT_NE(redrawn, nullptr);
    // The tab was rebuilt, so the earlier segment pointer no longer refers to the one shown.
    EXPECT_NE(redrawn, segment);
    EXPECT_EQ(redrawn->selected(), 0);
    EXPECT_EQ(sheet->layerBackground(), SheetColors::background());
    // tap(1) selects Dark directly, with the same effect on the store and on the application
    // appearance as a click.
    redrawn->tap(1);
    EXPECT_EQ(SettingsStore::current().appearance, QStringLiteral("dark"));
    EXPECT_EQ(Appearances::application(), Appearance::dark);
}

// Slider values round to the nearest 500 MB, with halves going up: 749 becomes 500, 750 becomes
// 1000 and 2249 becomes 2000. The slider is set back to the stored value, and the label switches
// to GB with one decimal from 1000 upwards.
TEST_F(SettingsSheetTest, TheSliderSnapsToWholeStepsAndTheLabelFollows) {
    SettingsController* sheet = open(SettingsTab::scanning);
    QSlider* slider = sheet->largeFileSlider();
    ASSERT_NE(slider, nullptr);
    struct Case {
        int value;
        qint64 stored;
        const char* label;
    };
    for (const Case& c :
         {Case{749, 500, "Show files larger than 500 MB"}, Case{750, 1000, "Show files larger than 1.0 GB"},
          Case{5000, 5000, "Show files larger than 5.0 GB"}, Case{2249, 2000, "Show files larger than 2.0 GB"}}) {
        slider->setValue(c.value);
        EXPECT_EQ(SettingsStore::current().largeFileMinMB, c.stored) << c.value;
        EXPECT_EQ(slider->value(), c.stored) << c.value;
        EXPECT_EQ(sheet->largeFileLabel()->text(), QString::fromUtf8(c.label)) << c.value;
    }
    // Values from outside the range are clamped before they are stored.
    sheet->largeFileChanged(-3);
    EXPECT_EQ(SettingsStore::current().largeFileMinMB, 500);
    sheet->largeFileChanged(1e300);
    EXPECT_EQ(SettingsStore::current().largeFileMinMB, 5000);
    // The keys move a whole step.
    slider->setValue(1000);
    // One single-step action moves the value by 500, from 1000 to 1500.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(SettingsStore::current().largeFileMinMB, 1500);
}

// The slider holds the stored value within 500 to 5000 for display, while the label shows the
// stored value itself. A stored 10^13 MB or more is expected to read as the largest qint64 byte
// count, and −10^13 as the smallest. The megabyte-to-byte conversion is therefore expected to stop
// at the qint64 limits.
TEST_F(SettingsSheetTest, AnyStoredThresholdRendersWithoutOverflow) {
    const qint64 big = 10'000'000'000'000;
    struct Case {
        qint64 stored;
        int slider;
        QString label;
    };
    const QList<Case> cases = {
        {200, 500, QStringLiteral("Show files larger than 200 MB")},
        {big, 5000,
         QStringLiteral("Show files larger than ") + AppFormat::sizeThreshold(std::numeric_limits<qint64>::max())},
        {-big, 500,
         QStringLiteral("Show files larger than ") + AppFormat::sizeThreshold(std::numeric_limits<qint64>::min())},
        {std::numeric_limits<qint64>::max(), 5000,
         QStringLiteral("Show files larger than ") + AppFormat::sizeThreshold(std::numeric_limits<qint64>::max())},
    };
    for (const Case& c : cases) {
        SettingsStore::update([&](AppSettings& s) { s.largeFileMinMB = c.stored; });
        SettingsController* sheet = open(SettingsTab::scanning);
        EXPECT_EQ(sheet->largeFileSlider()->value(), c.slider) << c.stored;
        EXPECT_EQ(sheet->largeFileLabel()->text(), c.label) << c.stored;
        // Shown, not stored: the record keeps its value until the slider moves.
        EXPECT_EQ(SettingsStore::current().largeFileMinMB, c.stored);
        // grab paints the sheet, so each extreme value goes through drawing as well as layout.
        sheet->grab();
    }
}

// Adding the same path twice stores it once, and entries keep the order they were chosen in. A
// path holding markup, /data/<i>x, is shown as the literal text <i>x, its last component.
TEST_F(SettingsSheetTest, NeverTouchAddsAFolderOnceInTheOrderChosen) {
    SettingsController* sheet = open(SettingsTab::protectedItems);
    EXPECT_TRUE(showsText(sheet->contentHost(), QStringLiteral("Nothing added yet.")));
    const auto addFolder = [&](const QString& path) {
        chosenFolder = path;
        click(visibleButtons(sheet->contentHost(), QStringLiteral("Add folder…")).value(0));
        settle();
    };
    addFolder(QStringLiteral("/data/projects"));
    addFolder(QStringLiteral("/data/projects"));
    EXPECT_EQ(storedPaths(), QStringList{QStringLiteral("/data/projects")});
    EXPECT_EQ(removeButtons(sheet).size(), 1);
    EXPECT_FALSE(showsText(sheet->contentHost(), QStringLiteral("Nothing added yet.")));
    EXPECT_TRUE(showsText(sheet->contentHost(), QStringLiteral("projects")));
    addFolder(QStringLiteral("/data/<i>x"));
    EXPECT_EQ(storedPaths(), (QStringList{QStringLiteral("/data/projects"), QStringLiteral("/data/<i>x")}));
    EXPECT_EQ(removeButtons(sheet).size(), 2);
    EXPECT_TRUE(showsText(sheet->contentHost(), QStringLiteral("<i>x")));

    // Cancel changes nothing; the chooser was asked for a folder each time.
    chosenFolder.reset();
    click(visibleButtons(sheet->contentHost(), QStringLiteral("Add folder…")).value(0));
    EXPECT_EQ(storedPaths().size(), 2);
    // Three adds and one cancelled choice give four chooser requests.
    ASSERT_EQ(panelRequests.size(), 4);
    EXPECT_EQ(panelRequests.last().kind, Panels::Request::Kind::chooseFolder);
}

// The stored list holds /a twice and an empty entry. protectPath then changes the store while the
// tab still shows the old list. Removing the first /a takes both /a entries from the store as it
// is at that moment, so /c survives at the end.
TEST_F(SettingsSheetTest, RemoveTakesEveryEqualEntryFromTheLiveList) {
    SettingsStore::update([](AppSettings& s) {
        s.protectedPaths = {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/a"), QString()};
    });
    SettingsController* sheet = open(SettingsTab::protectedItems);
    ASSERT_EQ(removeButtons(sheet).size(), 4);
    // Protected elsewhere while the tab is open: not shown yet, and not lost.
    state->protectPath(QStringLiteral("/c"));
    QPointer<PillButton> first = removeButtons(sheet).value(0);
    click(first);
    EXPECT_EQ(storedPaths(), (QStringList{QStringLiteral("/b"), QString(), QStringLiteral("/c")}));
    settle();
    EXPECT_TRUE(first.isNull()); // deleted later, not while it handled its click
    EXPECT_EQ(removeButtons(sheet).size(), 3);
    // The empty entry shows no title text and can be removed too.
    click(removeButtons(sheet).value(1));
    // After the rebuild, index 1 is the empty entry, between /b and /c.
    settle();
    EXPECT_EQ(storedPaths(), (QStringList{QStringLiteral("/b"), QStringLiteral("/c")}));
}

// The answerer dismisses the sheet and settles before returning, so the chosen folder arrives
// after the sheet is gone; it must still be stored.
TEST_F(SettingsSheetTest, AFolderChosenAfterTheSheetEndedIsStillAdded) {
    SettingsController* sheet = open(SettingsTab::protectedItems);
    // The chooser answers when the sheet is already gone.
    chosenFolder = QStringLiteral("/late");
    Panels::setTestAnswerer([this](const Panels::Request&) -> std::optional<QString> {
        presenter->dismissCurrent();
        settle();
        return chosenFolder;
    });
    sheet->addProtectedFolder();
    EXPECT_FALSE(presenter->hasSheet());
    EXPECT_EQ(storedPaths(), QStringList{QStringLiteral("/late")});
}

TEST(SettingsToggle, ClicksFlipAnEnabledSwitchOnly) {
    SettingsToggle toggle(false, true);
    EXPECT_EQ(toggle.size(), QSize(42, 26));
    EXPECT_EQ(toggle.knobLeading(), 3);
    QList<bool> reported;
    QObject::connect(&toggle, &SettingsToggle::changed, [&](bool on) { reported << on; });
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggle.knobLeading(), 19);
    EXPECT_EQ(toggle.layerBackground(), QColor(52, 199, 89));
    EXPECT_EQ(reported, QList<bool>{true});

    SettingsToggle fixed(true, false);
    EXPECT_EQ(fixed.alphaValue(), 0.4);
    QTest::mouseClick(&fixed, Qt::LeftButton);
    EXPECT_TRUE(fixed.isOn());
}

// A click selects and reports the button only when press and release fall on that same button. A
// press on Dark released over Light changes nothing and reports nothing.
TEST(SettingsSegment, AClickSelectsAndReportsTheButtonUnderIt) {
    SettingsSegment segment({QStringLiteral("Light"), QStringLiteral("Dark")}, 1);
    EXPECT_EQ(segment.height(), 28);
    QList<int> reported;
    QObject::connect(&segment, &SettingsSegment::changed, [&](int index) { reported << index; });
    QTest::mouseClick(&segment, Qt::LeftButton, {}, segment.buttonRects()[0].center());
    EXPECT_EQ(segment.selected(), 0);
    // A press that ends on another button selects nothing.
    QTest::mousePress(&segment, Qt::LeftButton, {}, segment.buttonRects()[1].center());
    QTest::mouseRelease(&segment, Qt::LeftButton, {}, segment.buttonRects()[0].center());
    EXPECT_EQ(segment.selected(), 0);
    EXPECT_EQ(reported, QList<int>{0});
}

} // namespace
