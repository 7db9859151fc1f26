// Renders the main window on a temporary home seeded with caches, while the
// first scan runs and after it, into PNG files for a person to look at.
//   duskmere_window_shots <output folder>

#include "app/app_state.h"
#include "app/settings_store.h"
#include "support/main_loop.h"
#include "support/temp_home.h"
#include "ui/sheets/sheet_presenter.h"
#include "ui/window/app_delegate.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/main_window.h"
#include "ui/window/toast_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTextStream>
#include <QThread>
#include <QWheelEvent>

namespace {

QString g_outputDir;

void save(QWidget* window, const QString& name) {
    QApplication::processEvents();
    const QString path = QDir(g_outputDir).filePath(name + ".png");
    window->grab().save(path);
    QTextStream(stdout) << path << "\n";
}

// A part of the window at twice its size, for the details.
void zoom(QWidget* window, const QRect& part, const QString& name) {
    QApplication::processEvents();
    const QImage image = window->grab(part).toImage();
    const QString path = QDir(g_outputDir).filePath(name + ".png");
    image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(path);
    QTextStream(stdout) << path << "\n";
}

// Old enough to count as not opened for months.
void age(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    const QDateTime old = QDateTime::currentDateTime().addDays(-200);
    file.setFileTime(old, QFileDevice::FileAccessTime);
    file.setFileTime(old, QFileDevice::FileModificationTime);
}

void seed(const testing_support::TempHome& home) {
    const qint64 mb = 1'000'000;
    home.writeFile(".cache/pip/http/wheels.bin", 48 * mb);
    home.writeFile(".cache/mozilla/firefox/cache2/entries.bin", 36 * mb);
    home.writeFile(".cache/chromium/Default/Cache/data_1", 22 * mb);
    home.writeFile(".cache/thumbnails/large/thumbs.bin", 7 * mb);
    home.writeFile(".npm/_cacache/content.bin", 31 * mb);
    home.writeFile(".gradle/caches/modules-2/files.bin", 57 * mb);
    home.writeFile(".ollama/models/blobs/sha256-1", 84 * mb);
    age(home.writeFile("Downloads/debian-12-netinst.iso", 64 * mb));
    age(home.writeFile("Movies/holiday-2023.mov", 92 * mb));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: duskmere_window_shots <output folder>\n";
        return 2;
    }
    g_outputDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outputDir);
    QApplication::setQuitOnLastWindowClosed(false);

    testing_support::TempHome home;
    seed(home);
    SettingsStore::completeOnboarding();
    // Large files from 50 MB, so the seeded ones count.
    SettingsStore::update([](AppSettings& settings) { settings.largeFileMinMB = 50; });

    // The real engine, slowed down a little so the scanning state can be seen.
    AppServices services = AppServices::live();
    const auto scan = services.scanCaches;
    services.scanCaches = [scan](const CacheScanOptions& options, const AppServices::ScanProgressHandler& progress) {
        return scan(options, [progress](const ScanProgress& step) {
            QThread::msleep(120);
            progress(step);
        });
    };
    AppState state(services);
    AppDelegate delegate(state, nullptr, [] {});
    delegate.applicationDidFinishLaunching();
    MainWindow* window = delegate.window();
    MainViewController* controller = delegate.mainController();

    testing_support::waitUntil([&] { return state.isScanning() && state.scanProgress().fraction > 0.3; }, 30000);
    testing_support::waitUntil([] { return false; }, 120);
    save(window, "overview-scanning");

    testing_support::waitUntil([&] { return !state.isScanning(); }, 60000);
    testing_support::waitUntil([] { return false; }, 400);
    save(window, "overview");
    zoom(window, QRect(270, 110, 640, 280), "zoom-hero");
    zoom(window, QRect(0, 0, 640, 200), "zoom-sidebar-header");

    controller->toast()->show(QStringLiteral("Moved 152 MB to the Trash."), true);
    testing_support::waitUntil([] { return false; }, 400);
    save(window, "overview-toast");
    zoom(window, QRect(460, 720, 360, 100), "zoom-toast");

    state.selectSafeOnly();
    state.navigate(AppScreen::clean);
    testing_support::waitUntil([] { return false; }, 300);
    save(window, "clean-bar");
    zoom(window, QRect(600, 660, 380, 150), "zoom-bar");

    const SheetPresenter::Token moving = controller->sheetPresenter()->presentMovingToTrash(state.selectedBytes());
    testing_support::waitUntil([] { return false; }, 400);
    save(window, "clean-moving-sheet");
    controller->sheetPresenter()->dismiss(moving);

    state.navigate(AppScreen::duplicates);
    testing_support::waitUntil([] { return false; }, 300);
    save(window, "coming-soon");

    state.showSheet(SheetKind::onboarding);
    testing_support::waitUntil([] { return false; }, 400);
    save(window, "onboarding-over-window");
    controller->sheetPresenter()->dismissCurrent();

    window->resize(MainViewController::minimumContentWidth, MainViewController::minimumContentHeight + 30);
    state.navigate(AppScreen::overview);
    testing_support::waitUntil([] { return false; }, 300);
    save(window, "overview-small");
    if (auto* scroll = window->findChild<QAbstractScrollArea*>()) {
        const QPointF at(200, 200);
        QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        testing_support::waitUntil([] { return false; }, 250);
        zoom(window, QRect(700, 100, 280, 560), "zoom-scroller");
    }
    return 0;
}
