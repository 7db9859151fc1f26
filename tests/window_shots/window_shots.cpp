// Renders the real main window, as the application opens it, on a temporary
// home seeded with caches, large old files and hidden folders (the same home as
// the end-to-end test), with the real engine and the real Trash of that home:
// every screen while the first scan runs and after it, a cleanup with its
// moving sheet, toast and History card, an undo that brings back only part of
// it, and every sheet over the window (the settings sheet with a toast too), in
// both appearances, into PNG files for a person to look at.
//   duskmere_window_shots <output folder>

#include "app/app_state.h"
#include "app/settings_store.h"
#include "support/main_loop.h"
#include "support/seeded_home.h"
#include "support/shot_folder.h"
#include "support/temp_home.h"
#include "ui/sheets/ask_first_confirm_controller.h"
#include "ui/sheets/onboarding_controller.h"
#include "ui/sheets/settings_tab.h"
#include "ui/sheets/sheet_presenter.h"
#include "ui/theme/check_box.h"
#include "ui/theme/palette.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"
#include "ui/window/app_delegate.h"
#include "ui/window/clean_row_view.h"
#include "ui/window/clean_screen.h"
#include "ui/window/large_file_row_view.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/main_window.h"
#include "ui/window/toast_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QSemaphore>
#include <QTest>
#include <QTextStream>
#include <QWheelEvent>

#include <atomic>
#include <memory>

namespace {

using testing_support::suffix;

testing_support::ShotFolder g_shots;

// A part of the window at twice its size, for the details.
void zoom(QWidget* window, const QRect& part, const QString& name) {
    QApplication::processEvents();
    const QImage image = window->grab(part).toImage();
    g_shots.save(image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation), name);
}

const QList<AppScreen> kScreens = {AppScreen::overview,   AppScreen::clean,      AppScreen::storageMap,
                                   AppScreen::largeFiles, AppScreen::apps,       AppScreen::builders,
                                   AppScreen::history,    AppScreen::duplicates, AppScreen::maintenance};

// The first cache scan stops half way until released, so the scanning state
// can be photographed at leisure.
struct ScanHold {
    QSemaphore release;
    std::atomic<bool> held = false;
    std::atomic<bool> used = false;
};

class Shots {
public:
    Shots(AppState& state, AppDelegate& delegate) :
        m_state(state), m_window(delegate.window()), m_controller(delegate.mainController()) {}

    void settle() {
        testing_support::waitUntil([&] { return !m_controller->hasPendingReload(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(120);
    }

    void screen(AppScreen screen, const QString& name) {
        m_state.navigate(screen);
        settle();
        g_shots.save(m_window, name);
    }

    // Shows a sheet through the window's own request, saves it, ends it.
    void sheet(const std::function<void()>& present, const QString& name,
               const std::function<void(QWidget*)>& prepare = {}) {
        present();
        testing_support::waitUntil([&] { return m_controller->sheetPresenter()->hasSheet(); });
        if (prepare)
            prepare(m_controller->sheetPresenter()->current());
        QTest::qWait(150);
        g_shots.save(m_window, name);
        m_controller->sheetPresenter()->dismissCurrent();
        settle();
    }

    CleanRowView* cleanRow(const QString& path) const {
        auto* clean = qobject_cast<CleanScreen*>(m_controller->currentScreenView());
        if (!clean)
            return nullptr;
        for (const CacheItem& item : m_state.items())
            if (item.path == path)
                for (QWidget* view : clean->listViews())
                    if (auto* row = qobject_cast<CleanRowView*>(view); row && row->itemID() == item.id)
                        return row;
        return nullptr;
    }

    AppState& m_state;
    MainWindow* m_window;
    MainViewController* m_controller;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        QTextStream(stderr) << "usage: duskmere_window_shots <output folder>\n";
        return 2;
    }
    // Before anything reads the home folder.
    testing_support::TempHome home;
    testing_support::renderOffscreenUnlessTold();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    g_shots.open(QString::fromLocal8Bit(argv[1]));

    const testing_support::SeededHome seeded = testing_support::seedTypicalHome(home);
    SettingsStore::completeOnboarding();
    // Large files from 50 MB, so the seeded ones count.
    SettingsStore::update([](AppSettings& settings) { settings.largeFileMinMB = 50; });

    AppServices services = AppServices::live();
    auto hold = std::make_shared<ScanHold>();
    services.scanCaches = [scan = services.scanCaches, hold](const CacheScanOptions& options,
                                                             const AppServices::ScanProgressHandler& progress,
                                                             std::stop_token stop) {
        return scan(
            options,
            [&](const ScanProgress& step) {
                progress(step);
                if (step.fraction >= 0.4 && !hold->used.exchange(true)) {
                    hold->held = true;
                    hold->release.acquire();
                }
            },
            stop);
    };
    AppState state(services);
    AppDelegate delegate(state, nullptr, [] {});
    delegate.applicationDidFinishLaunching();
    MainWindow* window = delegate.window();
    MainViewController* controller = delegate.mainController();
    Shots shots(state, delegate);

    // While the first scan runs: every screen, in both appearances.
    if (!testing_support::waitUntil([&] { return hold->held.load(); }, 60000)) {
        QTextStream(stderr) << "the scan did not start\n";
        return 1;
    }
    testing_support::waitUntil([&] { return !state.isMeasuringStorageMap(); }, 60000);
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        for (AppScreen screen : kScreens)
            shots.screen(screen, "scanning-" + rawValue(screen) + "-" + suffix(appearance));
    }
    Theme::setApplicationAppearance(Appearance::dark);
    state.navigate(AppScreen::overview);
    hold->release.release();
    if (!testing_support::waitUntil([&] { return !state.isScanning() && !state.isMeasuringStorageMap(); }, 120000)) {
        QTextStream(stderr) << "the scan did not end\n";
        return 1;
    }
    shots.settle();

    // After it: every screen, with one ask-first finding picked for the banner
    // and one large file picked for the bar.
    state.navigate(AppScreen::clean);
    shots.settle();
    if (CleanRowView* models = shots.cleanRow(seeded.ollamaModels))
        QTest::mouseClick(models->check(), Qt::LeftButton);
    if (!state.largeFiles().isEmpty())
        state.toggleLargeFileSelection(state.largeFiles().first().id);
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        for (AppScreen screen : kScreens)
            shots.screen(screen, "idle-" + rawValue(screen) + "-" + suffix(appearance));
    }
    Theme::setApplicationAppearance(Appearance::dark);
    zoom(window, QRect(0, 0, 640, 220), "zoom-sidebar-header");

    // Every sheet over the window.
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        const QString s = "-" + suffix(appearance);
        state.navigate(AppScreen::overview);
        shots.settle();
        shots.sheet([&] { state.showSheet(SheetKind::onboarding); }, "sheet-onboarding-welcome" + s);
        shots.sheet([&] { state.showSheet(SheetKind::onboarding); }, "sheet-onboarding-access" + s,
                    [](QWidget* sheet) { static_cast<OnboardingController*>(sheet)->showNextPage(); });
        for (SettingsTab tab : allSettingsTabs())
            shots.sheet(
                [&] {
                    SettingsTabs::setPending(tab);
                    state.showSheet(SheetKind::settings);
                },
                "sheet-settings-" + title(tab).toLower() + s);
        shots.sheet([&] { controller->menuAbout(); }, "sheet-about" + s);
        shots.sheet([&] { controller->menuHelp(); }, "sheet-help" + s);
        shots.sheet([&] { controller->menuKeys(); }, "sheet-keys" + s);
        shots.sheet([&] { controller->menuRules(); }, "sheet-rules" + s);

        // The ask-first question, as Clean Up asks it.
        state.navigate(AppScreen::clean);
        shots.settle();
        shots.sheet([&] { controller->requestCleanup(); }, "sheet-ask-first" + s);

        // Quick Look from a row of Large & Old Files.
        state.navigate(AppScreen::largeFiles);
        shots.settle();
        shots.sheet(
            [&] {
                const auto rows = controller->currentScreenView()->findChildren<LargeFileRowView*>();
                if (!rows.isEmpty())
                    QTest::mouseClick(rows.first()->quickLookButton(), Qt::LeftButton);
            },
            "sheet-quick-look" + s);
    }
    Theme::setApplicationAppearance(Appearance::dark);

    // A message that comes while the settings sheet is open shows over it.
    const auto settingsToast = [&](const QString& name) {
        state.navigate(AppScreen::clean);
        shots.settle();
        shots.sheet(
            [&] {
                SettingsTabs::setPending(SettingsTab::general);
                state.showSheet(SheetKind::settings);
            },
            name,
            [&](QWidget*) {
                state.showToast(QStringLiteral("Couldn’t save the settings: No space left on device."));
                QTest::qWait(ToastView::fadeMs + 100);
            });
    };
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        settingsToast("sheet-settings-toast-" + suffix(appearance));
    }
    Theme::setApplicationAppearance(Appearance::dark);

    // A real cleanup of the safe findings: the moving sheet, the toast with
    // Undo, and the History card it leaves.
    state.navigate(AppScreen::clean);
    shots.settle();
    if (CleanRowView* models = shots.cleanRow(seeded.ollamaModels); models && models->isChecked())
        QTest::mouseClick(models->check(), Qt::LeftButton);
    shots.settle();
    controller->requestCleanup();
    testing_support::waitUntil([&] { return controller->sheetPresenter()->hasSheet(); });
    QTest::qWait(300);
    g_shots.save(window, "cleanup-moving-sheet-dark");
    testing_support::waitUntil([&] { return !controller->sheetPresenter()->hasSheet(); }, 30000);
    testing_support::waitUntil([&] { return controller->toast()->isVisible(); }, 30000);
    QTest::qWait(400);
    g_shots.save(window, "cleanup-toast-dark");
    zoom(window, QRect(380, 640, 520, 160), "zoom-cleanup-toast-and-bar");
    for (Appearance appearance : {Appearance::dark, Appearance::light}) {
        Theme::setApplicationAppearance(appearance);
        shots.screen(AppScreen::history, "cleanup-history-" + suffix(appearance));
    }
    Theme::setApplicationAppearance(Appearance::dark);

    // The smallest window.
    const QSize opened = window->size();
    window->resize(MainViewController::minimumContentWidth, MainViewController::minimumContentHeight + 30);
    for (AppScreen screen : {AppScreen::overview, AppScreen::clean, AppScreen::storageMap, AppScreen::largeFiles})
        shots.screen(screen, "small-" + rawValue(screen) + "-dark");
    settingsToast("small-sheet-settings-toast-dark");
    state.navigate(AppScreen::overview);
    shots.settle();
    if (auto* scroll = controller->currentScreenView()->findChild<QAbstractScrollArea*>()) {
        const QPointF at(200, 200);
        QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wheel);
        QTest::qWait(250);
        g_shots.save(window, "small-overview-scrolled-dark");
    }

    // Undo once one cleaned place has been filled again: the toast says how
    // many items came back, and the History card keeps the one that did not.
    window->resize(opened);
    if (!state.history().isEmpty() && state.history().first().paths.size() > 1) {
        QDir().mkpath(state.history().first().paths.first());
        controller->menuUndo();
        testing_support::waitUntil([&] { return controller->toast()->message().startsWith("Restored "); }, 30000);
        QTest::qWait(400);
        g_shots.save(window, "restore-partial-toast-dark");
        testing_support::waitUntil([&] { return !state.isScanning() && !state.isMeasuringStorageMap(); }, 120000);
        for (Appearance appearance : {Appearance::dark, Appearance::light}) {
            Theme::setApplicationAppearance(appearance);
            shots.screen(AppScreen::history, "restore-partial-history-" + suffix(appearance));
        }
        Theme::setApplicationAppearance(Appearance::dark);
    }

    // Let background work end before the state goes.
    testing_support::waitUntil([&] { return !state.isBusy() && !state.isMeasuringStorageMap(); }, 60000);
    return 0;
}
