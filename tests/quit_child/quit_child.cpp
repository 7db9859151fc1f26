// The application as main() puts it together -- the window, the delegate, the
// real engine and Trash, the quit signals -- on the home folder of its
// environment, for tests that end it from outside as a session would. It
// starts its work by itself and prints one line when that work is under way:
//
//   duskmere_quit_child clean   every folder in ~/.cache is a safe finding; once
//                               the first scan has listed them it cleans them all,
//                               each move slowed a little; after the first few,
//                               a move waits for a quit request, and "holding"
//                               is printed as it begins to wait
//   duskmere_quit_child scan    the real first scan; prints "scanning" once it runs
#include "app/app_state.h"
#include "app/settings_store.h"
#include "platform/file_services.h"
#include "platform/quit_signals.h"
#include "support/sanitizer_options.h"
#include "ui/window/app_delegate.h"
#include "ui/window/main_view_controller.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// A move takes a little time, as a real one does.
constexpr unsigned long kMoveDelayMs = 40;
// Moves made before one waits for the quit: the signal then always lands inside
// the cleanup, however long the test takes to send it.
constexpr int kMovesBeforeTheQuit = 5;
std::atomic<bool> g_quitRequested = false;

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QList<CacheItem> cacheFolders(const QString& home) {
    QList<CacheItem> found;
    const QDir caches(home + QStringLiteral("/.cache"));
    for (const QString& name : caches.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        CacheItem item;
        item.id = QUuid::createUuid();
        item.name = name;
        item.path = FileServices::standardizedPath(caches.filePath(name));
        item.bytes = 2'000'000;
        item.category = CacheCategory::apps;
        item.safety = CacheSafety::safe;
        item.genericName = QStringLiteral("Cache");
        found.append(item);
    }
    return found;
}

AppServices cleaningServices() {
    AppServices services = AppServices::live();
    services.scanCaches = [](const CacheScanOptions& options, const AppServices::ScanProgressHandler&,
                             std::stop_token) { return cacheFolders(options.home); };
    services.scanLargeFiles = [](qint64, const QString&, std::stop_token) { return QList<LargeFileItem>{}; };
    services.scanApps = [](const QString&, std::stop_token) { return QList<AppLeftover>{}; };
    services.measureStorageMap = [](const DiskInfo&, const AppServices::MapProgressHandler&,
                                    const std::function<void()>&, std::stop_token) { return QList<MapSlice>{}; };
    services.moveFindingToTrash = [move = services.moveFindingToTrash](const QString& path) {
        static std::atomic<int> begun = 0;
        if (++begun > kMovesBeforeTheQuit && !g_quitRequested) {
            static std::atomic<bool> announced = false;
            if (!announced.exchange(true))
                say("holding");
            while (!g_quitRequested)
                QThread::msleep(5);
        }
        QThread::msleep(kMoveDelayMs);
        return move(path);
    };
    return services;
}

} // namespace

int main(int argc, char** argv) {
    const bool cleaning = argc > 1 && std::strcmp(argv[1], "clean") == 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Duskmere"));
    QApplication::setOrganizationName(QStringLiteral("Duskmere"));
    QApplication::setQuitOnLastWindowClosed(false);
    SettingsStore::completeOnboarding();

    AppState state(cleaning ? cleaningServices() : AppServices::live());
    AppDelegate delegate(state);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [] { g_quitRequested = true; });
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &delegate, &AppDelegate::requestQuit);
    delegate.applicationDidFinishLaunching();

    bool started = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (started)
            return;
        if (!cleaning && state.isScanning()) {
            started = true;
            say("scanning");
        } else if (cleaning && !state.isScanning() && !state.items().isEmpty()) {
            started = true;
            state.navigate(AppScreen::clean);
            delegate.mainController()->requestCleanup();
        }
    });
    watch.start(20);
    return QApplication::exec();
}
