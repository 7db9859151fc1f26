// Renders the Large & Old Files, Apps, Builders and History screens into PNG
// files, in both appearances, with their lists and their empty states, for a
// person to look at. The home is a temporary folder seeded with large old files
// (sparse, so they cost no disk) and a cleanup history; the apps and builder
// findings are made up, since this platform has neither.
//   duskmere_list_screen_shots <output folder>

#include "app/app_state_fixture.h"
#include "engine/history_entry.h"
#include "support/seeded_home.h"
#include "support/shot_folder.h"
#include "ui/theme/controls.h"
#include "ui/window/app_delegate.h"
#include "ui/window/app_row_view.h"
#include "ui/window/large_file_row_view.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/screens.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QTextStream>

#include <functional>

namespace {

using testing_support::suffix;

// The size of the screen host in a 1280 by 800 window with the sidebar shown,
// and in the smallest window (980 by 640).
constexpr QSize kScreenSize(1010, 695);
constexpr QSize kNarrowSize(710, 535);

// Shared by every shot below; main opens it on the output folder before the first save.
testing_support::ShotFolder g_shots;

// Builds four entries dated back from the moment of the run: 25 minutes, one day, 12 days and 40
// days. They cover an entry with paths and a trash copy in the temporary home, a very long summary
// with four names, one with only a summary, and a restored one.
QList<HistoryEntry> history(const testing_support::TempHome& home) {
    const QDateTime now = QDateTime::currentDateTime();
    QList<HistoryEntry> history;
    history << HistoryEntry{.date = now.addSecs(-25 * 60),
                            .bytes = 4'215'000'000,
                            .summary = "Chrome cache, npm cache, 3 more",
                            .paths = {home.file(".cache/google-chrome")},
                            .trashPaths = {home.file(".local/share/Trash/files/google-chrome")},
                            .names = {"Chrome cache"}};
    history << HistoryEntry{.date = now.addDays(-1),
                            .bytes = 8'400'000'000,
                            .summary = "Family holiday video, Lisbon and Porto, summer 2023 — full uncut edit.mov, "
                                       "debian-12.5.0-amd64-DVD-1.iso, 2 more",
                            .names = {"a", "b", "c", "d"}};
    history << HistoryEntry{
        .date = now.addDays(-12), .bytes = 512'000'000, .summary = "Visual Studio Code and leftovers"};
    history << HistoryEntry{.date = now.addDays(-40), .bytes = 73'000, .summary = "Cleanup", .restored = true};
    return history;
}

// Writes nine large files through writeOldFile, whose last argument sets how old each one is. MB
// is decimal, so 3'900 * MB is 3.9 GB. Several names are long or deep in folders.
void seedHome(const testing_support::TempHome& home) {
    constexpr qint64 MB = 1'000'000;
    testing_support::writeOldFile(home, "Downloads/debian-12.5.0-amd64-DVD-1.iso", 3'900 * MB, 120);
    testing_support::writeOldFile(
        home, "Downloads/Family holiday video, Lisbon and Porto, summer 2023 — full uncut edit.mov", 8'400 * MB, 400);
    testing_support::writeOldFile(home, "Movies/Conference talk recording.mp4", 1'250 * MB, 60);
    testing_support::writeOldFile(
        home, "Documents/Archive/2021/Clients/Northwind Trading Company/Quarterly reports/backup.zip", 720 * MB, 700);
    testing_support::writeOldFile(home, "Desktop/old-laptop-disk.img", 64'000 * MB, 900);
    testing_support::writeOldFile(home, "Music/Lossless/Complete discography.flac.tar", 2'100 * MB, 33);
    testing_support::writeOldFile(home, "Pictures/RAW exports/IMG_20190102.dng.zip", 510 * MB, 1500);
    testing_support::writeOldFile(home, "Downloads/installer.pkg", 640 * MB, 18);
    testing_support::writeOldFile(
        home,
        "Documents/Exported project archive of the annual report with every figure, draft, comment and "
        "revision since the beginning, final version (3).zip",
        980 * MB, 200);

    // Written into the standard defaults, which main resets just before calling this; main makes
    // the AppState for the history shots only after this call.
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument(history(home)));
}

// Only the first app's folder is made on disk, inside the temporary home. The other paths are
// never created, and Slack's path is empty. Each id comes from LargeFileItem::stableID of the
// path.
QList<AppLeftover> fakeApps(const testing_support::TempHome& home) {
    const QString withIcon = home.makeDir("Applications/Visual Studio Code.app");
    const auto app = [](const QString& name, qint64 bytes, const QString& lastUsed, const QString& path) {
        return AppLeftover{LargeFileItem::stableID(path), name, bytes, 0, lastUsed, path};
    };
    return {
        app("Visual Studio Code", 612'000'000, "today", withIcon),
        app("Blender", 1'430'000'000, "3 days", "/Applications/Blender.app"),
        app("A very long application name that keeps going, Professional Edition 2024", 2'050'000'000, "2 months",
            "/Applications/Long.app"),
        app("Calculator", 5'400'000, "a while", "/System/Applications/Calculator.app"),
        app("Slack", 402'000'000, "1 day", ""),
    };
}

// Seven developer or optional-large findings under a made-up cache folder, plus one Chrome finding
// made with finding's remaining arguments left out.
QList<CacheItem> fakeBuilders() {
    const auto item = [](const QString& name, qint64 bytes, CacheCategory category) {
        CacheItem it = finding(name, bytes, CacheSafety::safe, category, "/home/me/.cache/" + name);
        // Replaces whatever id finding gave with a fresh random one.
        it.id = QUuid::createUuid();
        return it;
    };
    return {
        item("npm cache", 2'310'000'000, CacheCategory::developer),
        item("Gradle caches", 5'870'000'000, CacheCategory::developer),
        item("Ollama models: llama3.1-70b-instruct-q4_K_M and three other downloaded models", 41'200'000'000,
             CacheCategory::optionalLarge),
        item("pip", 840'000'000, CacheCategory::developer),
        item("Docker disk image", 18'900'000'000, CacheCategory::optionalLarge),
        item("JetBrains", 1'120'000'000, CacheCategory::developer),
        item("Yarn", 12'500'000, CacheCategory::developer),
        finding("Chrome cache", 900'000'000),
    };
}

// A host in one appearance with the panel colour behind the screen.
View* makeHost(Appearance appearance, QSize size) {
    // The appearance is set for the whole application before the host is made. Dark hosts fill
    // with Theme::night() and light ones with the content colour. The caller owns the returned
    // host.
    Theme::setApplicationAppearance(appearance);
    auto* host = new View();
    host->setAppearance(appearance);
    host->setLayerBackground(appearance == Appearance::dark ? DynamicColor(Theme::night()) : Theme::Colors::content());
    host->resize(size);
    return host;
}

// Sends a synthetic enter event at the widget's centre, with its window and screen positions
// worked out from that point. sendEvent delivers it at once, before the shot is saved.
void hover(QWidget* widget) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
}

using ScreenMaker = std::function<ScreenView*(AppState&)>;

// Each variant makes a new host and a new screen from `make`, so the screen reflects the state at
// that moment. The narrow size is added only in dark. The screen becomes a child of the host, so
// deleting the host deletes it too.
void shoot(AppState& state, const QString& name, const ScreenMaker& make,
           const std::function<void(ScreenView*)>& prepare = {}, bool narrowToo = false) {
    QList<std::pair<Appearance, QSize>> variants = {{Appearance::dark, kScreenSize}, {Appearance::light, kScreenSize}};
    if (narrowToo)
        variants.append({Appearance::dark, kNarrowSize});
    for (const auto& [appearance, size] : variants) {
        View* host = makeHost(appearance, size);
        ScreenView* screen = make(state);
        screen->setParent(host);
        screen->setGeometry(QRect(QPoint(0, 0), size));
        host->show();
        QApplication::setActiveWindow(host);
        // Lets the screen lay out and paint before `prepare` acts on it.
        QApplication::processEvents();
        if (prepare)
            prepare(screen);
        // For example, "large-files-" plus the appearance suffix, with "-narrow" added only at the
        // narrow size.
        g_shots.save(host, name + "-" + suffix(appearance) + (size == kNarrowSize ? "-narrow" : ""));
        delete host;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Called before QApplication is made, because the platform plugin is chosen when it is
    // constructed.
    testing_support::renderOffscreenUnlessTold();
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: duskmere_list_screen_shots <output folder>\n";
        return 2;
    }
    g_shots.open(QString::fromLocal8Bit(argv[1]));

    testing_support::TempHome home;
    // The defaults and settings are reset before seedHome, which writes the history into the fresh
    // defaults; resetting afterwards would lose it.
    UserDefaults::resetStandardForTesting();
    SettingsStore::resetForTesting();
    seedHome(home);

    AppServices services = AppServices::live();
    const QList<AppLeftover> apps = fakeApps(home);
    // The apps search always returns the made-up list, ignoring its folder and stop token; the
    // other services stay live.
    services.scanApps = [apps](const QString&, std::stop_token) { return apps; };
    AppState state(services);

    // Large & Old Files: the real large-file search over the seeded home.
    const auto largeFiles = [](AppState& s) -> ScreenView* { return new LargeFilesScreen(s); };
    {
        // Making a screen starts the large-file search over the seeded home. The probe waits up to
        // 60 seconds for it to end and is destroyed at the end of the block, leaving the results
        // in the state.
        auto probe = std::make_unique<LargeFilesScreen>(state);
        testing_support::waitUntil([&] { return !state.isScanningLargeFiles(); }, 60000);
    }
    // Picks the first and third files; with two or fewer files, nothing is picked.
    if (state.largeFiles().size() > 2) {
        state.toggleLargeFileSelection(state.largeFiles()[0].id);
        state.toggleLargeFileSelection(state.largeFiles()[2].id);
    }
    shoot(
        state, "large-files", largeFiles,
        [](ScreenView* screen) {
            const auto rows = screen->findChildren<LargeFileRowView*>();
            // Hovers the second row, only when there are at least two rows.
            if (rows.size() > 1)
                hover(rows[1]);
        },
        true);
    // A search that matches no file gives the no-match shot; the search is cleared right after.
    state.setSearch("no such file");
    shoot(state, "large-files-nothing-here", largeFiles);
    state.setSearch({});
    // The results are kept so they can be put back once the empty and scanning shots are done.
    const QList<LargeFileItem> found = state.largeFiles();
    AppStateTestAccess::setLargeFiles(state, {});
    // An empty list with the scanning flag set shows the scanning state without a search running.
    AppStateTestAccess::setScanning(state, true);
    shoot(state, "large-files-scanning", largeFiles);
    AppStateTestAccess::setScanning(state, false);
    // Pretend a load is already running, so the screen shows its waiting state.
    shoot(state, "large-files-looking", [](AppState& s) -> ScreenView* {
        // The list is emptied before the screen is made, and making the screen starts a load; the
        // wait lets that load end before the shot.
        AppStateTestAccess::setLargeFiles(s, {});
        auto* screen = new LargeFilesScreen(s);
        testing_support::waitUntil([&] { return !s.isScanningLargeFiles(); }, 60000);
        return screen;
    });
    AppStateTestAccess::setLargeFiles(state, found);

    // Lists whose look has ended with nothing, as the Apps list always does on
    // this platform.
    AppServices findNothing = services;
    // Both searches return nothing, so screens on this state end their look with empty lists.
    findNothing.scanLargeFiles = [](qint64, const QString&, std::stop_token) { return QList<LargeFileItem>{}; };
    findNothing.scanApps = [](const QString&, std::stop_token) { return QList<AppLeftover>{}; };
    UserDefaults::standard().remove(AppState::scanCacheKey); // the lists found above
    AppState nothingFound(findNothing);
    const auto afterTheLook = [](ScreenView* screen) {
        // Waits up to 60 seconds for both the large-file and apps searches to end. It then
        // refreshes the screen from the state, so the screen shows the finished, empty result.
        testing_support::waitUntil(
            [&] { return !screen->state().isScanningLargeFiles() && !screen->state().isScanningApps(); }, 60000);
        screen->refreshFromState();
        QApplication::processEvents();
    };
    shoot(nothingFound, "large-files-none-found", largeFiles, afterTheLook);

    // Apps: made up.
    AppStateTestAccess::setApps(state, apps);
    const auto appsScreen = [](AppState& s) -> ScreenView* { return new AppsScreen(s); };
    // Shot in both appearances and, in dark, at the narrow size as well.
    shoot(state, "apps", appsScreen, {}, true);
    AppStateTestAccess::setApps(state, {});
    // The load runs when the screen is made; the screen is not refreshed after it.
    shoot(state, "apps-looking", [](AppState& s) -> ScreenView* {
        auto* screen = new AppsScreen(s);
        testing_support::waitUntil([&] { return !s.isScanningApps(); }, 60000);
        return screen;
    });
    shoot(nothingFound, "apps-none-found", appsScreen, afterTheLook);

    // Builders.
    const auto builders = [](AppState& s) -> ScreenView* { return new BuildersScreen(s); };
    // The made-up findings replace the state's items. An empty list then gives the empty shot, and
    // adding the scanning flag gives the scanning shot.
    AppStateTestAccess::setItems(state, fakeBuilders());
    shoot(state, "builders", builders, {}, true);
    AppStateTestAccess::setItems(state, {});
    shoot(state, "builders-empty", builders);
    AppStateTestAccess::setScanning(state, true);
    shoot(state, "builders-scanning", builders);
    AppStateTestAccess::setScanning(state, false);

    // History: the seeded entries, then none.
    const auto historyScreen = [](AppState& s) -> ScreenView* { return new HistoryScreen(s); };
    shoot(state, "history", historyScreen, {}, true);
    UserDefaults::standard().remove(AppState::historyKey);
    {
        // A fresh AppState made after the history key is removed has no entries; it is destroyed
        // at the end of the block.
        AppState empty(services);
        shoot(empty, "history-empty", historyScreen);
    }

    // The same screens inside the main window, in both appearances.
    SettingsStore::completeOnboarding();
    // Stored again, because it was removed for the empty shot.
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument(history(home)));
    AppState windowState(services);
    AppDelegate delegate(windowState, nullptr, [] {});
    delegate.applicationDidFinishLaunching();
    MainViewController& controller = *delegate.mainController();
    // Waits up to five seconds for a scan to begin, then up to 60 seconds for it to end. Without
    // the first wait, the second could pass at once, before the scan had started.
    testing_support::waitUntil([&] { return windowState.isScanning(); }, 5000);
    testing_support::waitUntil([&] { return !windowState.isScanning(); }, 60000);
    // The made-up builders and apps are set only after the scan has ended. The large files are the
    // ones the scan found; the second one is picked when there are more than two.
    AppStateTestAccess::setItems(windowState, fakeBuilders());
    AppStateTestAccess::setApps(windowState, apps);
    if (windowState.largeFiles().size() > 2)
        windowState.toggleLargeFileSelection(windowState.largeFiles()[1].id);
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        for (AppScreen screen : {AppScreen::largeFiles, AppScreen::apps, AppScreen::builders, AppScreen::history}) {
            windowState.navigate(screen);
            // Waits, with waitUntil's default limit, until the controller has no reload pending,
            // then processes events so the screen paints before the window is saved.
            testing_support::waitUntil([&] { return !controller.hasPendingReload(); });
            QApplication::processEvents();
            g_shots.save(delegate.window(), "window-" + rawValue(screen) + "-" + suffix(appearance));
        }
    }
    return 0;
}
