// The main window, offscreen: time from the start of the program to the first
// painted Overview (an empty home; a stored scan of 2,000 findings), one Clean
// refresh with 2,000 findings, a refresh that changes nothing, resident memory
// 10 s after the start, and its growth over 20 trips through every screen.
// Then the rebuilds of the long screens: Builders with 100 and 1,000 findings,
// Large & Old Files with 2,000 rows, History with 500 entries, and moves of a
// widget that holds none of their views.
//   window_bench [--runs N] [--rebuilds-only]
// Every start is a fresh process (this program run again with --child), on a
// temporary home prepared beforehand, as a user's relaunch would find it.
#include "app/app_state.h"
#include "app/settings_store.h"
#include "engine/history_entry.h"
#include "engine/scan_cache.h"
#include "platform/allocator.h"
#include "platform/user_defaults.h"
#include "support/measure.h"
#include "support/synthetic_home.h"
#include "ui/window/app_delegate.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/overview_screen.h"
#include "ui/window/screen_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Stored findings in the scan home; the child also measures the Clean and unchanged refreshes only
// when the state holds at least this many items, so the empty home skips them.
constexpr int kFindings = 2000;
// The idle figure is taken once this much time has passed since the process started, not since
// main() began.
constexpr double kIdleSeconds = 10;
constexpr int kTrips = 20;
// rebuildsParent runs one child per value; the first is reported as "few" and the second as
// "many", and the ratio of the two Builders times is printed.
constexpr int kBuilderCounts[] = {100, 1000};
constexpr int kLargeFileRows = 2000;
constexpr int kHistoryEntries = 500;
// The loop moves the widget between x = 0 and x = 1, so every move changes its geometry.
constexpr int kUnrelatedMoves = 2000;

// Milliseconds since this process was started by the system (10 ms steps).
double msSinceProcessStart() {
    // Returns -1 when the stat file cannot be read; otherwise the process's start time in clock
    // ticks since boot is compared with the boot clock now.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // After cutting at ") ", index 0 is field 3 (the state), so index 19 is field 22.
    const double startTicks = fields.value(19).toDouble(); // field 22: starttime
    timespec now{};
    // CLOCK_BOOTTIME counts from boot, the same base as starttime, so the two can be subtracted.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
    // With 100 ticks per second, a starttime of 12345 is 123450 ms; if the boot clock reads 123700
    // ms, the process is 250 ms old.
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Reads the VmRSS line, which is in kB, and divides it by 1024: "VmRSS:   81920 kB" gives 80.0 MB.
// Returns -1 when the file or the line is missing.
double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// What the program's allocations hold now, whatever the allocator keeps besides.
double heapInUseMB() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in allocated heap chunks and hblkhd bytes in separately mapped blocks;
    // free memory the allocator keeps is in neither.
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// ---- The parent: prepares homes, runs children, prints the figures ----

// What a prepared home holds besides the settings: a last scan of `findings`
// findings (of every group, or builders only) and `largeFiles` large files, and
// a history of `historyEntries` entries.
struct Stored {
    int findings = 0;
    // When set, every finding is given the developer category, whatever its index.
    bool buildersOnly = false;
    int largeFiles = 0;
    int historyEntries = 0;
};

// Builds the scan the child finds on launch. Names, paths and sizes follow the index, and the
// tools cycle through the nine names. For example, i = 2 gives "pip cache 2" at ~/.cache/pip/2
// with 1,000,000 + 2 × 7,919,000 = 16,838,000 bytes. The ids and the save time are new on each
// call.
ScanCache storedScan(const QString& home, const Stored& stored) {
    static const char* tools[] = {"npm", "Gradle", "pip", "Cargo", "Go build", "Xcode", "Yarn", "Chrome", "Slack"};
    ScanCache cache;
    cache.savedAt = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < stored.findings; ++i) {
        CacheItem item;
        item.id = QUuid::createUuid();
        const QString tool = QString::fromLatin1(tools[i % 9]);
        item.name = tool + QStringLiteral(" cache ") + QString::number(i);
        item.path = home + QStringLiteral("/.cache/") + tool + QLatin1Char('/') + QString::number(i);
        item.bytes = 1'000'000 + qint64(i) * 7'919'000;
        // i % 3 picks developer, apps or browser: i = 4 gives apps, unless buildersOnly forces
        // developer.
        item.category = i % 3 == 0 || stored.buildersOnly ? CacheCategory::developer
                                                          : (i % 3 == 1 ? CacheCategory::apps : CacheCategory::browser);
        // Indexes 0, 5, 10 and so on are askFirst, which is 400 of 2,000 findings.
        item.safety = i % 5 == 0 ? CacheSafety::askFirst : CacheSafety::safe;
        item.detail = QStringLiteral("Rebuilt automatically the next time the tool runs.");
        item.genericName = QStringLiteral("Cache");
        item.willComeBack = QStringLiteral("Yes");
        cache.items.append(item);
    }
    // Five fixed map slices of 40 GB each, so the storage map has something to show without
    // measuring.
    for (const char* name : {"Apps", "Documents", "Developer", "System", "Free"})
        cache.map.append({QString::fromLatin1(name), 40'000'000'000, {}});
    for (int i = 0; i < stored.largeFiles; ++i) {
        const QString path = home + QStringLiteral("/Downloads/file-%1.iso").arg(i);
        // Each size is 600,000,000 + i bytes, so no two rows are the same size; the id comes from
        // LargeFileItem::stableID of the path.
        cache.largeFiles.append(LargeFileItem{LargeFileItem::stableID(path), QStringLiteral("file-%1.iso").arg(i),
                                              QStringLiteral("~/Downloads"), path, 600'000'000 + i,
                                              QStringLiteral("3 months"), QStringLiteral("Disk image")});
    }
    // Fixed disk figures in which used plus free equals total.
    cache.diskTotal = 500'000'000'000;
    cache.diskUsed = 300'000'000'000;
    cache.diskFree = 200'000'000'000;
    return cache;
}

// Entries go back one hour apart from now. The summary count cycles from 1 to 40: i = 41 gives
// "Cleaned 2 items", and i = 3 has 5,000,000 + 3,000,009 bytes.
QList<HistoryEntry> storedHistory(int count) {
    QList<HistoryEntry> history;
    for (int i = 0; i < count; ++i) {
        HistoryEntry entry;
        entry.date = QDateTime::currentDateTimeUtc().addSecs(-3600 * i);
        entry.bytes = 5'000'000 + qint64(i) * 1'000'003;
        entry.summary = QStringLiteral("Cleaned %1 items").arg(i % 40 + 1);
        history.append(entry);
    }
    return history;
}

void createEmptyFile(const QString& path) {
    // Makes the parent folders, then opens the file for writing, which creates it or empties it;
    // the temporary QFile closes it when the statement ends.
    QDir().mkpath(QFileInfo(path).path());
    QFile(path).open(QIODevice::WriteOnly);
}

// A home as a returning user's: onboarding done, and what `stored` asks for. The
// stored scan's items lie on disk, since a finding gone since is not offered again.
void prepareHome(const QString& root, const Stored& stored) {
    // Runs in the parent once for every home. HOME is moved to the new root first, and only then
    // are the stores reset and written.
    SyntheticHome::useAsHome(root);
    UserDefaults::resetStandardForTesting();
    SettingsStore::resetForTesting();
    SettingsStore::completeOnboarding();
    // An empty home (findings and largeFiles both 0) gets no stored scan at all; history is
    // written separately below.
    if (stored.findings > 0 || stored.largeFiles > 0) {
        const ScanCache scan = storedScan(root, stored);
        for (const CacheItem& item : scan.items)
            createEmptyFile(item.path);
        for (const LargeFileItem& file : scan.largeFiles)
            createEmptyFile(file.fullPath);
        // Stores the encoded scan under AppState::scanCacheKey, the key whose stored scan the
        // child's state is built from.
        UserDefaults::standard().setData(AppState::scanCacheKey, encodeScanCacheDocument(scan));
    }
    if (stored.historyEntries > 0)
        UserDefaults::standard().setData(AppState::historyKey,
                                         encodeHistoryDocument(storedHistory(stored.historyEntries)));
}

// Figures are name/value pairs read from the child's standard output. ok requires a zero exit code
// and at least one figure.
struct ChildResult {
    QMap<QString, double> figures;
    bool ok = false;
};

// The offscreen platform with a desktop-sized screen: on its own 800 x 800 one
// the window would open fitted to the screen, not at its default size.
QString desktopOffscreenPlatform() {
    // The static folder lives as long as the parent, so the file stays in place for every child.
    // Each call writes the file again and returns the platform string even if the write failed.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "Bench", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return QStringLiteral("offscreen:configfile=") + path;
}

// The child's environment is the parent's, with the platform replaced; its error output goes to
// the parent's error output. On a timeout the result comes back with ok false and no figures.
ChildResult runChild(const QString& program, const QStringList& args, int timeoutMs = 180000) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), desktopOffscreenPlatform());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, QStringList{QStringLiteral("--child")} + args);
    ChildResult result;
    if (!child.waitForFinished(timeoutMs))
        return result;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        // Only lines made of exactly two space-separated parts, as "name value", are taken; any
        // other output is ignored.
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            result.figures.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    result.ok = child.exitCode() == 0 && !result.figures.isEmpty();
    return result;
}

// The long screens, each rebuilt from a stored scan and history.
int rebuildsParent(const QString& program) {
    // One fresh home and one child per builder count. Both homes hold kLargeFileRows large files
    // and kHistoryEntries history entries, and each child may take up to 15 minutes.
    QMap<int, ChildResult> results;
    for (const int builders : kBuilderCounts) {
        // The temporary home is removed at the end of each iteration, after its child has exited.
        QTemporaryDir home;
        prepareHome(home.path(), Stored{builders, true, kLargeFileRows, kHistoryEntries});
        ChildResult r =
            runChild(program, {QStringLiteral("--home"), home.path(), QStringLiteral("--rebuilds")}, 900000);
        if (!r.ok) {
            std::printf("the rebuild run with %d builder findings failed\n", builders);
            return 1;
        }
        results.insert(builders, r);
    }
    // Gives -1 for a figure the child did not print.
    const auto f = [&results](int builders, const char* key) {
        return results.value(builders).figures.value(QString::fromLatin1(key), -1);
    };
    const int few = kBuilderCounts[0], many = kBuilderCounts[1];
    std::printf("Builders refresh after a search keystroke (median: rebuild, layout, paint and the old cards' "
                "removal): %.1f ms with %d findings, %.1f ms with %d (%.1fx)  goal <= 100 ms at %d, and <= 12x\n",
                f(few, "buildersRefreshMs"), few, f(many, "buildersRefreshMs"), many,
                f(many, "buildersRefreshMs") / f(few, "buildersRefreshMs"), many);
    std::printf("Large & Old Files rebuild after a pick, %d rows: %.1f ms (median)  goal <= 100 ms\n", kLargeFileRows,
                f(many, "largeFilesRebuildMs"));
    std::printf("History rebuild, %d entries: %.1f ms (median)  goal <= 100 ms\n", kHistoryEntries,
                f(many, "historyRebuildMs"));
    std::printf("%d moves of a widget outside the Builders screen: %.1f ms with %d cards shown, %.1f ms with %d  "
                "goal: no more with %d cards than with %d\n",
                kUnrelatedMoves, f(few, "unrelatedMovesMs"), few, f(many, "unrelatedMovesMs"), many, many, few);
    return 0;
}

int parent(const QString& program, int runs) {
    // Every start gets a newly prepared home, so no child finds what an earlier one left behind.
    // The unique_ptr keeps the folder alive until the run that uses it ends. The scan home has
    // 2,000 findings of every group, 20 large files and no history.
    const auto homeOnce = [](bool withScan) {
        auto dir = std::make_unique<QTemporaryDir>();
        prepareHome(dir->path(), withScan ? Stored{kFindings, false, 20, 0} : Stored{});
        return dir;
    };
    std::printf("window_bench: release build, offscreen, %d starts per case\n", runs);
    // First-frame figures: `runs` fresh starts per case (7 unless --runs says otherwise), each
    // summarised by its median.
    for (const bool withScan : {false, true}) {
        std::vector<double> fromStart, fromMain;
        for (int i = 0; i < runs; ++i) {
            auto home = homeOnce(withScan);
            ChildResult r =
                runChild(program, {QStringLiteral("--home"), home->path(), QStringLiteral("--first-frame")});
            if (!r.ok) {
                std::printf("a start failed\n");
                return 1;
            }
            fromStart.push_back(r.figures.value(QStringLiteral("fromStartMs")));
            fromMain.push_back(r.figures.value(QStringLiteral("fromMainMs")));
        }
        std::printf("first painted Overview, %s: %.0f ms from the process start (median; from main() %.1f ms)"
                    "  goal <= 300 ms\n",
                    withScan ? "stored scan of 2,000 findings" : "empty home", Measure::median(fromStart),
                    Measure::median(fromMain));
    }
    // One long run per case, with no repeats; the Clean and unchanged figures exist only for the
    // scan home.
    for (const bool withScan : {false, true}) {
        auto home = homeOnce(withScan);
        ChildResult r = runChild(program, {QStringLiteral("--home"), home->path(), QStringLiteral("--full")});
        if (!r.ok) {
            std::printf("the long run failed\n");
            return 1;
        }
        const auto f = [&r](const char* key) { return r.figures.value(QString::fromLatin1(key), -1); };
        const char* which = withScan ? "stored scan" : "empty home";
        if (withScan) {
            std::printf("Clean refresh with %d findings: %.1f ms (median: refresh, layout and paint)  goal <= 100 ms\n",
                        kFindings, f("cleanRefreshMs"));
            std::printf("unchanged refresh of the Overview: %.3f ms (median); whole window %.3f ms  goal <= 2 ms\n",
                        f("unchangedScreenMs"), f("unchangedWindowMs"));
        }
        std::printf("%s: resident memory 10 s after start %.1f MB  goal <= 80 MB\n", which, f("idleMB"));
        std::printf("%s: growth over %d trips through every screen %.2f MB after one warm-up trip (%.2f MB from the "
                    "10 s figure; memory in use by the program %+.2f MB)  goal <= 2 MB\n",
                    which, kTrips, f("growthMB"), f("growthFromIdleMB"), f("heapGrowthMB"));
    }
    return rebuildsParent(program);
}

// ---- A child: one start of the application ----

bool isInOverview(QObject* object) {
    // Walks up from the painted widget through its parents; an object that is not a widget gives
    // false right away.
    for (auto* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget())
        if (qobject_cast<OverviewScreen*>(w))
            return true;
    return false;
}

// Stops the loop once the frame that first paints the Overview is done.
class FirstOverviewFrame : public QObject {
public:
    // These stay empty when no Overview paint is ever seen, and the child then prints -1.
    std::optional<double> fromStartMs, fromMainMs;
    QElapsedTimer* sinceMain = nullptr;

protected:
    // Installed on the application, so it sees the events of every object. It always returns
    // false, so the paint itself goes ahead. m_seen makes sure only one timer is queued.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && isInOverview(watched)) {
            m_seen = true;
            // The rest of this frame is painted and flushed before the loop runs this.
            QTimer::singleShot(0, this, [this] {
                fromStartMs = msSinceProcessStart();
                fromMainMs = double(sinceMain->nsecsElapsed()) / 1e6;
                // Makes QApplication::exec() return in child(), which then prints the two figures.
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

// Runs the loop until `done` or `timeoutMs`.
void runUntil(const std::function<bool()>& done, int timeoutMs) {
    // Each pass waits for events for at most 10 ms, so `done` is checked roughly every 10 ms until
    // the timeout.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// Waits up to 5 s for the controller's pending reload, then deletes the objects queued for
// deletion and handles what is left. This way a measurement does not start while earlier work is
// still pending.
void settle(MainViewController& controller) {
    runUntil([&] { return !controller.hasPendingReload(); }, 5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void trip(AppState& state, MainViewController& controller) {
    // Seven screens in this order, each settled before the next. The trip ends back on the
    // Overview, so every trip starts from the same screen.
    for (AppScreen screen : {AppScreen::overview, AppScreen::clean, AppScreen::storageMap, AppScreen::largeFiles,
                             AppScreen::apps, AppScreen::builders, AppScreen::history}) {
        state.navigate(screen);
        settle(controller);
    }
    state.navigate(AppScreen::overview);
    settle(controller);
}

// One rebuild of the shown screen as a user's change makes it: `change(run)`
// untimed, then the refresh, the layout, the paint and the removal of the old
// views timed. The median of 7 runs, or of fewer when they take long.
double rebuildMs(AppDelegate& delegate, MainViewController& controller, const std::function<void(int)>& change,
                 const std::function<void()>& refresh) {
    // Runs up to 7 times and stops early once the timed total reaches 30 s. The first run always
    // happens, since the total starts at 0. With runs of 12 s each, it stops after three (36 s)
    // and returns the median of those three.
    std::vector<double> times;
    double total = 0;
    for (int run = 0; run < 7 && total < 30000; ++run) {
        change(run);
        times.push_back(Measure::millisecondsOf([&] {
            refresh();
            // Lays out what the refresh queued, paints the whole window synchronously, then
            // deletes the replaced views, so all of this falls inside the timed part.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            delegate.window()->repaint();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }));
        total += times.back();
        // Settling outside the timed part leaves the next run free of this run's leftover work.
        settle(controller);
    }
    return Measure::median(times);
}

void measureRebuilds(AppState& state, AppDelegate& delegate, MainViewController& controller, QTextStream& out) {
    // The delegate's window has no event filter left at this point, so nothing outside the app is
    // timed.
    state.navigate(AppScreen::builders);
    settle(controller);
    // Each keystroke changes the search, and every finding still matches.
    out << "buildersRefreshMs "
        << rebuildMs(
               delegate, controller,
               [&](int run) { state.setSearch(run % 2 ? QStringLiteral("cache") : QStringLiteral("cach")); },
               [&] { controller.currentScreenView()->refreshFromState(); })
        << "\n";
    // The search is cleared before the other screens are measured.
    state.setSearch(QString());
    settle(controller);

    // An 8 × 8 child of the window, moved while the Builders screen is still shown; its time is
    // compared between the runs with few and with many cards.
    auto* unrelated = new QWidget(delegate.window());
    unrelated->setGeometry(0, 0, 8, 8);
    unrelated->show();
    out << "unrelatedMovesMs " << Measure::millisecondsOf([&] {
        for (int i = 0; i < kUnrelatedMoves; ++i)
            unrelated->move(i % 2, 0);
    }) << "\n";
    delete unrelated;

    state.navigate(AppScreen::largeFiles);
    settle(controller);
    // The first large file. Toggling it in every run selects and deselects it in turn, so each run
    // changes the state.
    const QUuid picked = state.largeFiles().value(0).id;
    out << "largeFilesRebuildMs "
        << rebuildMs(
               delegate, controller, [&](int) { state.toggleLargeFileSelection(picked); },
               [&] { controller.currentScreenView()->refreshFromState(); })
        << "\n";

    state.navigate(AppScreen::history);
    settle(controller);
    out << "historyRebuildMs "
        << rebuildMs(
               delegate, controller, [](int) {},
               [&] { static_cast<FingerprintedScreen*>(controller.currentScreenView())->rebuild(); })
        << "\n";
}

// firstFrame only prints the start figures; rebuilds goes on to measureRebuilds; full goes on to
// the idle, refresh and memory figures.
enum class ChildMode { firstFrame, full, rebuilds };

int child(int argc, char** argv, const QString& home, ChildMode mode) {
    QElapsedTimer sinceMain;
    // Started before anything else, so fromMainMs includes setting up the home, the application
    // and the window.
    sinceMain.start();
    Allocator::keepLargeBlocksReturnable(); // as main does
    // HOME is moved before the QApplication and the stores are created.
    SyntheticHome::useAsHome(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Duskmere"));
    QApplication::setOrganizationName(QStringLiteral("Duskmere"));
    // Keeps the application running when no window is left open.
    QApplication::setQuitOnLastWindowClosed(false);

    FirstOverviewFrame frame;
    frame.sinceMain = &sinceMain;
    // The filter is on the whole application, so it sees the first paint wherever it happens.
    app.installEventFilter(&frame);
    AppState& state = AppState::shared();
    AppDelegate delegate(state, nullptr, [] {});
    delegate.applicationDidFinishLaunching();
    // Returns when FirstOverviewFrame calls exit, after the first Overview frame has been painted.
    QApplication::exec();
    // Removed so that the later measurements do not pass through it.
    app.removeEventFilter(&frame);
    QTextStream out(stdout);
    out << "fromStartMs " << frame.fromStartMs.value_or(-1) << "\nfromMainMs " << frame.fromMainMs.value_or(-1) << "\n";
    if (mode == ChildMode::firstFrame)
        return 0;

    MainViewController& controller = *delegate.mainController();
    if (mode == ChildMode::rebuilds) {
        settle(controller);
        measureRebuilds(state, delegate, controller, out);
        return 0;
    }
    // Waits until 10 s have passed since the process started, for at most 30 s.
    runUntil([] { return msSinceProcessStart() >= kIdleSeconds * 1000; }, 30000);
    settle(controller);
    out << "idleMB " << residentMB() << "\n";

    if (state.items().size() >= kFindings) {
        state.navigate(AppScreen::clean);
        settle(controller);
        ScreenView* clean = controller.currentScreenView();
        std::vector<double> times;
        // Fifteen Clean refreshes in a row with nothing changed in between; unlike rebuildMs,
        // deferred deletes are not sent inside the timed part.
        for (int i = 0; i < 15; ++i)
            times.push_back(Measure::millisecondsOf([&] {
                clean->refreshFromState();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                delegate.window()->repaint();
            }));
        out << "cleanRefreshMs " << Measure::median(times) << "\n";

        state.navigate(AppScreen::overview);
        settle(controller);
        ScreenView* overview = controller.currentScreenView();
        times.clear();
        // The Overview refresh is timed alone, with no layout or paint, 1,000 times; the reload of
        // the whole window is then timed 200 times.
        for (int i = 0; i < 1000; ++i)
            times.push_back(Measure::millisecondsOf([&] { overview->refreshFromState(); }));
        out << "unchangedScreenMs " << Measure::median(times) << "\n";
        times.clear();
        for (int i = 0; i < 200; ++i)
            times.push_back(Measure::millisecondsOf([&] { controller.reloadAll(); }));
        out << "unchangedWindowMs " << Measure::median(times) << "\n";
    }

    // The idle figure here is taken after the refresh measurements above, not at the 10 s mark
    // printed earlier.
    const double idle = residentMB();
    trip(state, controller);
    // One warm-up trip first; growth is measured from here so that screens built for the first
    // time do not count. If the warm figure is 72.0 MB and the figure after the trips is 73.5 MB,
    // growthMB is 1.5.
    const double warm = residentMB();
    const double warmHeap = heapInUseMB();
    for (int i = 0; i < kTrips; ++i)
        trip(state, controller);
    const double after = residentMB();
    out << "growthMB " << after - warm << "\ngrowthFromIdleMB " << after - idle << "\nheapGrowthMB "
        << heapInUseMB() - warmHeap << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // --child must be the first argument. Only then is this process a child.
    if (args.value(0) == QLatin1String("--child")) {
        // The parent has already set a configured offscreen platform; plain offscreen is used only
        // when nothing is set.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // --full is checked before --rebuilds; with neither present, the child measures only the
        // first frame.
        const ChildMode mode = args.contains(QStringLiteral("--full"))       ? ChildMode::full
                               : args.contains(QStringLiteral("--rebuilds")) ? ChildMode::rebuilds
                                                                             : ChildMode::firstFrame;
        return child(argc, argv, args.value(args.indexOf(QStringLiteral("--home")) + 1), mode);
    }
    const int runsAt = int(args.indexOf(QStringLiteral("--runs")));
    // Default 7; "--runs 0" or a value that is not a number gives 1.
    const int runs = runsAt >= 0 ? std::max(1, args.value(runsAt + 1).toInt()) : 7;
    // A non-GUI application in the parent, which is enough for applicationFilePath() and for
    // running the child processes.
    QCoreApplication app(argc, argv);
    // --rebuilds-only skips the starts and the memory runs.
    if (args.contains(QStringLiteral("--rebuilds-only")))
        return rebuildsParent(QCoreApplication::applicationFilePath());
    return parent(QCoreApplication::applicationFilePath(), runs);
}
