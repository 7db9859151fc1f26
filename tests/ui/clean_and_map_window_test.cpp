// The Clean and Storage Map screens in the window, on the real engine and a
// temporary home: pick, untick, filter, search, inspect, Reveal, Never touch,
// and the map's legend.
#include "app/app_state.h"
#include "app/notification_spy.h"
#include "platform/ui/text_label.h"
#include "platform/workspace.h"
#include "real_engine_window.h"
#include "support/main_loop.h"
#include "support/temp_home.h"
#include "ui/theme/check_box.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/ring_chart_view.h"
#include "ui/theme/search_pill_view.h"
#include "ui/window/clean_filter_pill.h"
#include "ui/window/clean_row_view.h"
#include "ui/window/clean_screen.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/inspector_view.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/map_legend_row.h"
#include "ui/window/storage_map_screen.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// Waits for the refresh that follows the last change.
void settle(MainViewController& window) {
    // Waits until the window has no reload pending, then runs pending deleteLater calls, so that
    // rows removed by that refresh are gone before the next lookup.
    ASSERT_TRUE(waitUntil([&] { return !window.hasPendingReload(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns null when the current screen is not a CleanScreen; row() and rowNames() dereference it,
// so they are only called while the Clean screen is shown.
CleanScreen* cleanScreen(const MainViewController& window) {
    return qobject_cast<CleanScreen*>(window.currentScreenView());
}

// Finds the first built row whose name label matches exactly, or returns null if there is none.
CleanRowView* row(const MainViewController& window, const QString& name) {
    for (QWidget* view : cleanScreen(window)->listViews())
        if (auto* row = qobject_cast<CleanRowView*>(view); row && row->nameLabel()->text() == name)
            return row;
    return nullptr;
}

// Collects the names of the rows in list order and skips headers and other views, so group headers
// never appear in the expected lists.
QStringList rowNames(const MainViewController& window) {
    QStringList names;
    for (QWidget* view : cleanScreen(window)->listViews())
        if (auto* row = qobject_cast<CleanRowView*>(view))
            names << row->nameLabel()->text();
    return names;
}

// Returns a null QUuid when no finding has that name; with duplicate names, the first one in state
// order wins.
QUuid idOf(const AppState& state, const QString& name) {
    for (const CacheItem& item : state.items())
        if (item.name == name)
            return item.id;
    return {};
}

// Returns true when the bus has no interface, or when the FileManager1 service is registered or
// can be activated. The Reveal step below runs only when this is false, because only then is the
// folder opener reached.
bool fileManagerOnTheBus() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return !bus || bus->isServiceRegistered("org.freedesktop.FileManager1").value() ||
           bus->activatableServiceNames().value().contains("org.freedesktop.FileManager1");
}

} // namespace

TEST(CleanAndMapThroughTheWindow, PickFilterSearchInspectRevealAndNeverTouch) {
    testing_support::TempHome home;
    testing_support::freshOnboardedPreferences();
    // These three files are the only findings the scan is expected to report, as the next
    // assertion on the item count shows.
    home.writeFile("Library/Caches/com.example.editor/blob", 1'500'000);
    home.writeFile(".npm/_cacache/content/pkg.tgz", 1'200'000);
    home.writeFile(".ollama/models/blobs/model", 2'500'000);

    AppState state;
    NotificationSpy spy;
    MainViewController window(state);
    // The later screens read state.items(), so the first scan has to finish before anything else.
    ASSERT_TRUE(testing_support::showAndWaitForFirstScan(window, state));
    ASSERT_EQ(state.items().size(), 3);

    window.menuGo(AppScreen::clean);
    settle(window);
    ASSERT_NE(cleanScreen(window), nullptr);
    EXPECT_FALSE(window.cleanupBar()->isHidden());
    // The editor finding is listed first, ahead of the other two, even though it is smaller than
    // Ollama models.
    EXPECT_EQ(rowNames(window), (QStringList{"com.example.editor", "Ollama models", "npm cache"}));
    // The scan picked the safe findings.
    EXPECT_TRUE(row(window, "npm cache")->check()->isChecked());
    EXPECT_FALSE(row(window, "Ollama models")->check()->isChecked());
    EXPECT_TRUE(cleanScreen(window)->bannersHost()->isHidden());

    // Untick and tick again with the check box; the window's own refresh follows.
    QTest::mouseClick(row(window, "npm cache")->check(), Qt::LeftButton);
    settle(window);
    EXPECT_FALSE(state.selected().contains(idOf(state, "npm cache")));
    EXPECT_FALSE(row(window, "npm cache")->check()->isChecked());
    QTest::mouseClick(row(window, "Ollama models")->check(), Qt::LeftButton);
    settle(window);
    EXPECT_TRUE(state.selected().contains(idOf(state, "Ollama models")));
    // Once Ollama models is picked, the banner host appears.
    EXPECT_FALSE(cleanScreen(window)->bannersHost()->isHidden());
    // The editor finding was picked by the scan and stays picked throughout the ticks above.
    EXPECT_EQ(state.selected(), (QSet<QUuid>{idOf(state, "com.example.editor"), idOf(state, "Ollama models")}));

    // Filters: the chip's press, then the window's refresh.
    const auto chip = [&](int index) { return cleanScreen(window)->filterChips().at(index); };
    // Press and release are sent separately, as a user would. Chip 2 keeps Ollama models and npm
    // cache, chip 1 keeps only the editor finding, and chip 0 shows all three again.
    QTest::mousePress(chip(2), Qt::LeftButton);
    QTest::mouseRelease(chip(2), Qt::LeftButton);
    settle(window);
    EXPECT_EQ(rowNames(window), (QStringList{"Ollama models", "npm cache"}));
    EXPECT_TRUE(chip(2)->isSelected());
    QTest::mousePress(chip(1), Qt::LeftButton);
    QTest::mouseRelease(chip(1), Qt::LeftButton);
    settle(window);
    EXPECT_EQ(rowNames(window), QStringList{"com.example.editor"});
    QTest::mousePress(chip(0), Qt::LeftButton);
    QTest::mouseRelease(chip(0), Qt::LeftButton);
    settle(window);
    EXPECT_EQ(rowNames(window).size(), 3);

    // The header's search field narrows the list at once.
    QLineEdit* field = window.searchPill()->field();
    field->setFocus();
    // No settle() here: typing narrows the list at once. The upper-case "OLLA" still matches
    // "Ollama models".
    QTest::keyClicks(field, "OLLA");
    EXPECT_EQ(rowNames(window), QStringList{"Ollama models"});
    field->clear();
    // QLineEdit::clear() does not emit textEdited, so the signal is sent by hand to tell the
    // window the search is now empty.
    Q_EMIT window.searchPill()->textEdited(QString());
    settle(window);
    EXPECT_EQ(rowNames(window).size(), 3);

    // A click on the name inspects without touching the picks.
    const QSet<QUuid> picks = state.selected();
    CleanRowView* editor = row(window, "com.example.editor");
    // The click lands on the centre of the name label, away from the check box, so it inspects the
    // finding without changing the picks.
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, editor->nameLabel()->geometry().center());
    settle(window);
    EXPECT_EQ(state.selected(), picks);
    InspectorView* inspector = cleanScreen(window)->inspector();
    ASSERT_TRUE(inspector->item());
    EXPECT_EQ(inspector->item()->name, "com.example.editor");
    // The path is kept so that protectedPaths can be checked after Never touch removes the
    // finding.
    const QString editorPath = inspector->item()->path;

    // Reveal: no file manager on this bus, so the folder that holds it opens.
    if (!fileManagerOnTheBus()) {
        QList<QUrl> opened;
        // The opener records each folder and reports success. The expected folder is
        // Library/Caches, the one that holds the finding, rather than the finding itself.
        Workspace::setFolderOpenerForTesting([&](const QUrl& folder) {
            opened << folder;
            return true;
        });
        QTest::mouseClick(inspector->revealButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
        // Resets the opener to an empty function so later tests do not use this one.
        Workspace::setFolderOpenerForTesting({});
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(home.file("Library/Caches"))});
    }

    // Never touch: gone from the list, kept away from the next scan.
    QTest::mouseClick(inspector->neverButton(), Qt::LeftButton);
    settle(window);
    EXPECT_EQ(rowNames(window), (QStringList{"Ollama models", "npm cache"}));
    EXPECT_TRUE(state.settings().protectedPaths.contains(editorPath));
    EXPECT_TRUE(spy.toasts().contains("Protected. Duskmere will skip it from now on."));
    // With the editor finding gone, the inspector moves to another finding.
    EXPECT_NE(cleanScreen(window)->inspector()->item()->name, "com.example.editor");
    window.menuRescan(); // shows the Overview while it scans
    // The rescan may take a while, so this waits up to 90000 ms for both the scan and the refresh
    // to finish.
    ASSERT_TRUE(waitUntil([&] { return !state.isScanning() && !window.hasPendingReload(); }, 90000));
    window.menuGo(AppScreen::clean);
    settle(window);
    // The protected path stays out of the rescan's results.
    EXPECT_EQ(rowNames(window), (QStringList{"Ollama models", "npm cache"}));

    // The Storage Map: measured with the scan; a legend click picks an area for this screen only.
    window.menuGo(AppScreen::storageMap);
    settle(window);
    auto* map = qobject_cast<StorageMapScreen*>(window.currentScreenView());
    ASSERT_NE(map, nullptr);
    // The Storage Map does not show the cleanup bar.
    EXPECT_TRUE(window.cleanupBar()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !state.isMeasuringStorageMap(); }, 90000));
    settle(window);
    // The map is looked up again after the refresh instead of reusing the pointer taken before
    // measuring ended.
    map = qobject_cast<StorageMapScreen*>(window.currentScreenView());
    ASSERT_FALSE(map->legendRows().isEmpty());
    MapLegendRow* last = map->legendRows().last();
    const QString lastName = last->nameLabel()->text();
    QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, last->nameLabel()->geometry().center());
    settle(window);
    // The ring's centre subtitle shows the name of the area picked from the legend.
    EXPECT_EQ(map->ring()->centerSubtitle(), lastName);
    state.setSearch("x"); // any change refreshes the window, and the pick stays
    settle(window);
    // The search change refreshes the window, and the pick remains.
    EXPECT_EQ(map->ring()->centerSubtitle(), lastName);
    state.setSearch({});
    settle(window);

    // Lets background scanning and measuring end before the window and the state go out of scope.
    ASSERT_TRUE(waitUntil([&] { return !state.isBusy() && !state.isMeasuringStorageMap(); }, 90000));
}
