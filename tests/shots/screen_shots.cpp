// Renders the content screens into PNG files for a person to look at: on a
// temporary home seeded with caches, scanned with the real engine, in both
// appearances, idle and scanning, with empty states and long names.
//   duskmere_shots <output folder>

#include "app/app_state_fixture.h"
#include "support/shot_folder.h"
#include "ui/theme/controls.h"
#include "ui/window/application_style.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/map_legend_row.h"
#include "ui/window/screens.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>

#include <functional>

namespace {

using testing_support::suffix;

// Shared by every shot; main opens it on the given folder, or on the current folder when none is
// given.
testing_support::ShotFolder g_shots;

// The screen host of the main window at its default size: the content panel
// of a 1280 x 800 window, below the header.
constexpr QSize kScreenSize(1010, 695);
// The size used by the clean_narrow and map_narrow shots.
constexpr QSize kNarrowSize(710, 535);

// Writes fourteen files, sized in decimal megabytes, so the live scan in main has findings to
// show. The com.example folder's finding is looked up by that prefix for the long-name shot.
void seedHome(const testing_support::TempHome& home) {
    const qint64 mb = 1'000'000;
    home.writeFile("Library/Caches/Google Chrome/Default/data", 31 * mb);
    home.writeFile("Library/Caches/Firefox/cache2/entries", 8 * mb);
    home.writeFile("Library/Caches/com.example.AVeryLongApplicationNameThatKeepsGoingAndGoingUntilItNoLongerFits/"
                   "blob",
                   12 * mb);
    home.writeFile("Library/Logs/DiagnosticReports/crash.log", 3 * mb);
    home.writeFile("Library/Application Support/Code/Cache/data", 6 * mb);
    home.writeFile(".cache/pip/http/wheels.bin", 15 * mb);
    home.writeFile(".cache/huggingface/hub/models--example--model/blob.safetensors", 42 * mb);
    home.writeFile(".cache/uv/archive/a.whl", 4 * mb);
    home.writeFile(".npm/_cacache/content/a", 9 * mb);
    home.writeFile(".gradle/caches/modules-2/files.bin", 5 * mb);
    home.writeFile(".ollama/models/blobs/sha256-model", 61 * mb);
    home.writeFile(".docker/desktop/vms/disk.raw", 20 * mb);
    home.writeFile("Documents/Projects/report.pdf", 7 * mb);
    home.writeFile("Downloads/installer.dmg", 25 * mb);
}

// A window-sized host with the content panel's fill, holding one screen.
struct Host {
    // Owns the screen through Qt parenting, so deleting the panel deletes the screen too.
    View* panel = nullptr;
    ScreenView* screen = nullptr;
};

// The panel fills with Theme::night() in both appearances. ScreenFactory makes the screen for
// `screen` on `state`, and the caller must delete the panel.
Host makeHost(AppState& state, AppScreen screen, Appearance appearance, QSize size) {
    Host host;
    host.panel = new View();
    host.panel->setAppearance(appearance);
    host.panel->setLayerBackground(Theme::night());
    host.panel->resize(size);
    host.screen = ScreenFactory::view(screen, state);
    host.screen->setParent(host.panel);
    host.screen->setGeometry(QRect(QPoint(0, 0), size));
    return host;
}

// Shows the screen, lets `adjust` act on it, then saves it.
void shot(AppState& state, AppScreen screen, const QString& name, Appearance appearance, QSize size = kScreenSize,
          const std::function<void(ScreenView*)>& adjust = {}) {
    Host host = makeHost(state, screen, appearance, size);
    host.panel->show();
    // Events are processed first, so the screen is laid out before `adjust` scrolls or selects in
    // it.
    QApplication::processEvents();
    if (adjust)
        adjust(host.screen);
    g_shots.save(host.panel, name + "_" + suffix(appearance));
    delete host.panel;
    // Runs pending deleteLater requests now, since no event loop runs between shots.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only the Clean screen is scrolled; any other screen is left as it is.
void scrollToBottom(ScreenView* screen) {
    if (auto* clean = qobject_cast<CleanScreen*>(screen)) {
        QScrollBar* bar = clean->scroll()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

QList<CacheItem> manyFindings(const QList<CacheItem>& real) {
    QList<CacheItem> items = real;
    for (int i = 0; i < 14; ++i) {
        // Cycles through the real findings as templates. The max with 1 keeps the modulo from
        // dividing by zero, and on an empty list value() gives a default item.
        CacheItem item = real.value(i % std::max<qsizetype>(1, real.size()));
        // A fresh id sets each copy apart from its template. Names run from "Extra cache 1" to
        // "Extra cache 14". Sizes run from 1,500,000 bytes up to 1,500,000 + 13 × 700,000 =
        // 10,600,000.
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("Extra cache %1").arg(i + 1);
        item.bytes = 1'500'000 + i * 700'000;
        items.append(item);
    }
    return items;
}

} // namespace

int main(int argc, char** argv) {
    testing_support::renderOffscreenUnlessTold();
    QApplication app(argc, argv);
    QApplication::setStyle(new ApplicationStyle());
    g_shots.open(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    testing_support::TempHome home;
    UserDefaults::resetStandardForTesting();
    SettingsStore::resetForTesting();
    seedHome(home);

    AppState state(AppServices::live());
    state.startScan();
    // Waits up to 300 seconds for the live scan of the seeded home; if it has not ended by then,
    // the program exits with code 1.
    if (!testing_support::waitUntil([&] { return !state.isScanning(); }, 300000)) {
        QTextStream(stderr) << "the scan did not end\n";
        return 1;
    }
    // The findings and measured map slices are kept, so each shot that replaces them can put them
    // back.
    const QList<CacheItem> found = state.items();
    QTextStream(stdout) << found.size() << " findings\n";
    const auto storedMap = state.storageMapSlices();

    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        // Clean, idle: the scan's picks (every safe finding) and one ask-first pick.
        state.navigate(AppScreen::clean);
        // Every safe finding is picked, then only the first ask-first finding, since the break
        // stops after it.
        AppStateTestAccess::setItems(state, found);
        state.selectSafeOnly();
        for (const CacheItem& item : found)
            if (item.safety == CacheSafety::askFirst) {
                state.toggleSelection(item.id);
                break;
            }
        shot(state, AppScreen::clean, "clean_idle", appearance);
        shot(state, AppScreen::clean, "clean_narrow", appearance, kNarrowSize);

        // The long-named finding inspected.
        for (const CacheItem& item : found)
            if (item.name.startsWith("com.example"))
                state.selectItem(item.id);
        shot(state, AppScreen::clean, "clean_long_name", appearance);
        state.selectItem(std::nullopt);

        state.setFilter(CleanGroup::builders);
        shot(state, AppScreen::clean, "clean_builders", appearance);
        state.setFilter(std::nullopt);

        // Picks are cleared before the extra findings are set, and the real list is restored after
        // the scrolled shot.
        state.clearPicks();
        AppStateTestAccess::setItems(state, manyFindings(found));
        shot(state, AppScreen::clean, "clean_scrolled", appearance, kScreenSize, scrollToBottom);
        AppStateTestAccess::setItems(state, found);

        state.setSearch("no such thing");
        shot(state, AppScreen::clean, "clean_no_match", appearance);
        state.setSearch({});

        // Empty items with the scanning flag set give the scanning state without a real scan.
        AppStateTestAccess::setItems(state, {});
        AppStateTestAccess::setScanning(state, true);
        shot(state, AppScreen::clean, "clean_scanning", appearance);
        AppStateTestAccess::setScanning(state, false);
        AppStateTestAccess::setItems(state, found);

        // Storage Map: measured, Apps selected; then other picks.
        shot(state, AppScreen::storageMap, "map_idle", appearance);
        shot(state, AppScreen::storageMap, "map_narrow", appearance, kNarrowSize);
        shot(state, AppScreen::storageMap, "map_documents", appearance, kScreenSize, [](ScreenView* screen) {
            auto* map = static_cast<StorageMapScreen*>(screen);
            // Selects the legend row labelled Documents; if no row has that label, nothing is
            // selected.
            for (int i = 0; i < map->legendRows().size(); ++i)
                if (map->legendRows()[i]->nameLabel()->text() == "Documents")
                    map->selectSlice(i);
        });
        shot(state, AppScreen::storageMap, "map_free", appearance, kScreenSize, [](ScreenView* screen) {
            auto* map = static_cast<StorageMapScreen*>(screen);
            // Selects the last legend row; with no rows, this passes -1.
            map->selectSlice(int(map->legendRows().size()) - 1);
        });

        // Many parts and long names in one area.
        QList<MapChild> parts;
        // Sixteen parts of (20 - i) GB for i from 0 to 15, so from 20 GB down to 5 GB; the first
        // part has a name too long to fit.
        for (int i = 0; i < 16; ++i)
            parts.append(MapChild{QUuid::createUuid(),
                                  i == 0
                                      ? QStringLiteral("An application with a remarkably long name that cannot fit.app")
                                      : QStringLiteral("Application %1").arg(i + 1),
                                  qint64(20 - i) * 1'000'000'000});
        AppStateTestAccess::setMap(
            state, QList<MapSlice>{slice("Apps", 210'000'000'000, parts), slice("Documents", 40'000'000'000),
                                   slice("System", 60'000'000'000), slice("Free", 190'000'000'000)});
        shot(state, AppScreen::storageMap, "map_many_parts", appearance);

        // No map yet: measuring, scanning with and without a hint, and the disk fallback.
        AppStateTestAccess::setMap(state, std::nullopt);
        AppStateTestAccess::setMeasuringStorageMap(state, true);
        shot(state, AppScreen::storageMap, "map_measuring", appearance);
        AppStateTestAccess::setScanning(state, true);
        // The scanning state is shot twice: at progress 0.4 with a hint string, then at 0.1 with
        // no hint.
        AppStateTestAccess::setScanProgress(
            state, ScanProgress{0.4, "Scanning your Mac…", 0, 0,
                                QStringLiteral("1,234 items checked · 3.4 GB found · disk map 37%")});
        shot(state, AppScreen::storageMap, "map_scanning_hint", appearance);
        AppStateTestAccess::setScanProgress(state, ScanProgress{0.1, "Scanning your Mac…", 0, 0, std::nullopt});
        shot(state, AppScreen::storageMap, "map_scanning", appearance);
        AppStateTestAccess::setScanning(state, false);
        AppStateTestAccess::setMeasuringStorageMap(state, false);
        // An empty slice list, unlike no map at all, gives the fallback shot; the stored map is
        // put back after it.
        AppStateTestAccess::setMap(state, QList<MapSlice>{});
        shot(state, AppScreen::storageMap, "map_fallback", appearance);
        AppStateTestAccess::setMap(state, storedMap);
    }

    // The two screens in the window, with the header, sidebar and cleanup bar around them.
    SettingsStore::completeOnboarding();
    AppStateTestAccess::setItems(state, found);
    state.selectSafeOnly();
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        // A new window is made for each appearance, after that appearance is set, at the
        // controller's content size.
        MainViewController window(state);
        window.resize(MainViewController::contentWidth, MainViewController::contentHeight);
        window.show();
        for (const auto& [screen, name] :
             {std::pair{AppScreen::clean, "window_clean"}, std::pair{AppScreen::storageMap, "window_map"}}) {
            state.navigate(screen);
            // Waits for pending reloads, then lets 300 ms of events run so the screen settles
            // before the scroll.
            testing_support::waitUntil([&] { return !window.hasPendingReload(); });
            QTest::qWait(300);
            // Scroll a little, as a user would, so the overlay scroll bar shows.
            if (auto* clean = qobject_cast<CleanScreen*>(window.currentScreenView())) {
                QScrollBar* bar = clean->scroll()->verticalScrollBar();
                bar->setValue(bar->value() + 40);
                QTest::qWait(200);
            }
            g_shots.save(&window, QString::fromLatin1(name) + "_" + suffix(appearance));
            // The corner where the inspector meets the panel's rounded edge, and the cleanup bar over the list.
            g_shots.save(window.grab().toImage().copy(1130, 680, 150, 120).scaled(450, 360),
                         QString::fromLatin1(name) + "_corner_" + suffix(appearance));
        }
    }
    // Leaves the application in the dark appearance.
    Theme::setApplicationAppearance(Appearance::dark);
    return 0;
}
