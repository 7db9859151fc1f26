/*
 * Widget tests of the application delegate, built on the DelegateTest fixture. They cover the
 * launch window and its size on several screens, and the menu bar with its keys. They check the
 * Edit items and Ctrl+Z around the search field, and the blocking of menus under alerts and
 * sheets. Most of all they cover quitting: at once when idle, and after a cleanup, large-file
 * removal, undo or scan in flight has settled. Background work is held at a Latch gate, and an
 * atomic counter shows when one item is in hand. A quit can therefore be sent at a known moment
 * and its saved history inspected through onQuit.
 */
#include "delegate_fixture.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/offscreen_screen.h"

#include "engine/app_format.h"
#include "platform/process.h"
#include "platform/session_bus.h"
#include "platform/ui/appearance.h"
#include "ui/sheets/moving_to_trash_controller.h"
#include "ui/sheets/onboarding_controller.h"
#include "ui/sheets/settings_controller.h"
#include "ui/sheets/sheet_close_button.h"
#include "ui/theme/search_pill_view.h"
#include "ui/window/app_delegate.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/main_menu.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>

using testing_support::waitUntil;

namespace {

// The history as the preferences hold it right now.
QList<HistoryEntry> storedHistory() {
    // A missing key and undecodable data both give an empty list, so a test can compare sizes
    // directly.
    return decodeHistoryDocument(UserDefaults::standard().data(AppState::historyKey).value_or(QByteArray()))
        .value_or(QList<HistoryEntry>{});
}

} // namespace

TEST_F(DelegateTest, OpensOneDarkCentredWindowWithTheContentAtItsSize) {
    // Light is stored first, so the later check proves that launch forces dark whatever the
    // settings hold.
    SettingsStore::update([](AppSettings& s) { s.appearance = QStringLiteral("light"); });
    Appearances::setApplication(Appearance::light);
    launch();
    MainWindow* window = delegate->window();
    EXPECT_EQ(window->windowTitle(), "Duskmere");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->centralWidget(), delegate->mainController());
    // Content of 1280x800 with a 980x640 minimum, on the 1920x1200 offscreen screen the GUI main
    // sets up.
    EXPECT_EQ(delegate->mainController()->size(), QSize(1280, 800));
    EXPECT_EQ(delegate->mainController()->minimumSize(), QSize(980, 640));
    EXPECT_GE(window->minimumSizeHint().width(), 980);
    // Always dark at launch, whatever was stored.
    EXPECT_EQ(Appearances::application(), Appearance::dark);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred on the work area to within 2 pixels, which allows for rounding when the size
    // difference is odd.
    EXPECT_NEAR(window->geometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(window->geometry().center().y(), screen.center().y(), 2);
}

// Each screen size runs in a fresh copy of this test program, since the
// offscreen platform's screen is fixed when the application starts.
TEST_F(DelegateTest, TheWindowFitsTheWorkAreaOfASmallScreen) {
    const QByteArray screenInChild = qgetenv("DUSKMERE_TEST_SCREEN");
    // Empty in the first run. That run starts one child per screen size, each running only this
    // test with the variable set, and each child takes the branch below.
    if (screenInChild.isEmpty()) {
        for (const QSize screen : {QSize(1366, 768), QSize(1280, 720), QSize(1024, 600), QSize(2560, 1440)}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The config file lives in this parent's static temporary folder, so it outlasts the
            // child that reads it.
            env.insert("QT_QPA_PLATFORM", QString::fromLocal8Bit(testing_support::offscreenPlatform(screen)));
            env.insert("DUSKMERE_TEST_SCREEN", QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
            QProcess child;
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=DelegateTest.TheWindowFitsTheWorkAreaOfASmallScreen"});
            // The width is printed on failure to name the screen whose child hung past 60 seconds.
            ASSERT_TRUE(child.waitForFinished(60000)) << screen.width();
            // Merged channels put the child's own gtest failure text into this message.
            EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        }
        return;
    }
    world->findings = {finding("Safe", 3'000'000)};
    launch();
    MainWindow* window = delegate->window();
    MainViewController* controller = delegate->mainController();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Confirms that the child really got the screen named in its variable before judging the
    // layout.
    ASSERT_EQ(QStringLiteral("%1x%2").arg(available.width()).arg(available.height()), screenInChild);
    // The window manager's frame is known once the window is up; the window
    // is placed again then.
    EXPECT_TRUE(waitUntil([&] { return available.contains(window->frameGeometry()); }))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    const QSize content = controller->size();
    const QRect frame = window->frameGeometry();
    // Room for the content is the work area less the frame's extra size and the menu bar. On
    // 1024x600 with no frame and a 30-pixel menu bar, that leaves 1024x570.
    const QSize room = available.size() - (frame.size() - window->size()) - QSize(0, window->menuBar()->height());
    EXPECT_NEAR(frame.center().x(), available.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), available.center().y(), 2);
    // Three cases by room. If the full size fits, it is kept. If the height is at least 640, the
    // size is clamped to the room and the usual minimum stays. Below 640, the minimum height
    // itself shrinks to the room.
    if (room.width() >= 1280 && room.height() >= 800) {
        // Room enough: nothing changes.
        EXPECT_EQ(content, QSize(1280, 800));
        EXPECT_EQ(controller->minimumSize(), QSize(980, 640));
    } else if (room.height() >= 640) {
        EXPECT_EQ(content, QSize(std::min(room.width(), 1280), std::min(room.height(), 800)));
        EXPECT_EQ(controller->minimumSize(), QSize(980, 640));
    } else {
        // Too small for the minimum: it gives way to the room there is.
        EXPECT_EQ(content, QSize(std::min(room.width(), 1280), room.height()));
        EXPECT_EQ(controller->minimumSize(), QSize(980, room.height()));
        // The window itself stands at its minimum height, which has given way together with the
        // content's minimum.
        EXPECT_EQ(window->minimumSize().height(), window->height());
    }

    // What the user reaches for lies inside the window: Clean Up...
    const auto inWindow = [&](const QWidget* view) { return QRect(view->mapTo(window, QPoint()), view->size()); };
    state->navigate(AppScreen::clean);
    // Navigating may queue a reload, so the cleanup bar is checked only once that has run.
    ASSERT_TRUE(waitUntil([&] { return !controller->hasPendingReload(); }));
    ASSERT_TRUE(controller->cleanupBar()->isVisible());
    EXPECT_TRUE(window->rect().contains(inWindow(controller->cleanupBar()->button())));
    // ...and every button of the tallest sheet.
    controller->menuSettings();
    // The settings sheet is the tallest one. Its Done button lying inside the window shows that no
    // sheet runs off a small screen.
    auto* settings = qobject_cast<SettingsController*>(controller->sheetPresenter()->current());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(inWindow(controller).contains(inWindow(settings)));
    EXPECT_TRUE(window->rect().contains(inWindow(settings->doneButton())));
}

TEST_F(DelegateTest, TheMenuBarHoldsTheSixMenusWithTheirKeys) {
    launch();
    QStringList titles;
    for (QMenu* menu : delegate->menu()->menus())
        titles << menu->title();
    // Titles and order must match exactly, so renaming or moving a menu fails here.
    EXPECT_EQ(titles, QStringList({"Duskmere", "File", "Edit", "View", "Window", "Help"}));

    QStringList items;
    // Each action is flattened to "text|shortcut", each separator to "-", and each menu ends with
    // "/". The whole bar then compares as one list, in which a missing or moved shortcut shows
    // plainly.
    for (QMenu* menu : delegate->menu()->menus()) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                items << "-";
            else
                items << action->text() + "|" + action->shortcut().toString(QKeySequence::PortableText);
        }
        items << "/";
    }
    const QStringList expected = {
        "About Duskmere|",
        "-",
        "Settings…|Ctrl+,",
        "-",
        "Quit Duskmere|Ctrl+Q",
        "/",
        "Rescan|Ctrl+R",
        "Export Report…|Ctrl+Shift+E",
        "-",
        "Add Folder to Never Touch…|",
        "-",
        "Close Window|Ctrl+W",
        "/",
        "Undo|Ctrl+Z",
        "Redo|Ctrl+Shift+Z",
        "-",
        "Cut|Ctrl+X",
        "Copy|Ctrl+C",
        "Paste|Ctrl+V",
        "Select All|Ctrl+A",
        "-",
        "Undo Last Cleanup|",
        "Select Safe Only|Ctrl+Shift+S",
        "Clear Picks|Ctrl+Shift+D",
        "/",
        "Overview|Ctrl+1",
        "Clean|Ctrl+2",
        "Storage Map|Ctrl+3",
        "Large & Old Files|Ctrl+4",
        "Apps|Ctrl+5",
        "Builders|Ctrl+6",
        "History|Ctrl+7",
        "-",
        "Show or Hide Sidebar|Ctrl+Alt+S",
        "Show or Hide Inspector|Ctrl+Alt+I",
        "/",
        "Minimize|Ctrl+M",
        "Bring All to Front|",
        "/",
        "Duskmere Help|",
        "Cleanup Rules…|",
        "Keyboard Shortcuts|",
        "/",
    };
    EXPECT_EQ(items, expected);
}

TEST_F(DelegateTest, KeysReachTheirActions) {
    world->findings = {finding("Safe", 3'000'000), finding("Ask", 2'000'000, CacheSafety::askFirst)};
    launch();
    MainWindow* window = delegate->window();
    // Ctrl+2 and Ctrl+7 go to the second and seventh screens, Clean and History.
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(state->screen(), AppScreen::clean);
    QTest::keyClick(window, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(state->screen(), AppScreen::history);
    // Picks are cleared first, so Ctrl+Shift+S selects only the finding not marked ask-first:
    // 3,000,000 bytes, not 5,000,000.
    state->clearPicks();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(state->selectedBytes(), 3'000'000);
    EXPECT_FALSE(state->sidebarHidden());
    // Ctrl+Alt+S toggles the sidebar, while Ctrl+Shift+S on the same letter selects; the modifiers
    // alone tell them apart.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(state->sidebarHidden());
    // Ctrl+Shift+D empties the selection made by Ctrl+Shift+S above.
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(state->selected().isEmpty());
}

TEST_F(DelegateTest, CtrlZUndoesTheLastCleanupUnlessTheSearchFieldIsBeingEdited) {
    const CacheItem a = fileFinding("Alpha", 3'000'000);
    world->findings = {a};
    launch();
    MainWindow* window = delegate->window();
    QLineEdit* field = delegate->mainController()->searchPill()->field();

    // Nothing recorded yet: the same answer as the menu item.
    spy.clear();
    // With no cleanup recorded, the key gives the same toast as the menu's Undo Last Cleanup.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(spy.toasts(), QStringList{"Nothing to undo."});

    state->navigate(AppScreen::clean);
    delegate->mainController()->requestCleanup();
    // The moving sheet blocks the menus until it has gone.
    ASSERT_TRUE(waitUntil(
        [&] { return state->history().size() == 1 && !delegate->mainController()->sheetPresenter()->hasSheet(); }));
    // The file has left its place, so a later restore shows on disk.
    ASSERT_FALSE(QFileInfo::exists(a.path));

    // In the search field, Ctrl+Z is the field's own Undo.
    field->setFocus();
    // Typing gives the field an undo step. Ctrl+Z inside the field empties it and leaves the
    // history and the trashed file alone.
    QTest::keyClicks(field, QStringLiteral("npm"));
    QApplication::processEvents();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(state->history().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(a.path));

    // Elsewhere, it brings the cleanup back.
    delegate->mainController()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    // The restore runs in the background, so the test waits both for the file's return and for the
    // emptied history.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(a.path) && state->history().isEmpty(); }));

    // Blocked like the menu item while a sheet is up.
    item("About Duskmere")->trigger();
    spy.clear();
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(spy.toasts().isEmpty());
}

TEST_F(DelegateTest, EditItemsWorkOnTheFocusedSearchFieldOnly) {
    launch();
    QLineEdit* field = delegate->mainController()->searchPill()->field();
    // Enabled states are refreshed before the check. With the field unfocused, every Edit item is
    // off.
    delegate->menu()->updateEnabled();
    for (const char* title : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"})
        EXPECT_FALSE(item(title)->isEnabled()) << title;

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("npm"));
    QApplication::processEvents();
    // Once the field has focus and text, all six Edit items come on.
    for (const char* title : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"})
        EXPECT_TRUE(item(title)->isEnabled()) << title;

    // The menu items act on the field. Select All marks "npm" and Cut empties the field and the
    // search. Paste brings "npm" back from the clipboard, and Undo then Redo step through the
    // paste.
    item("Select All")->trigger();
    EXPECT_EQ(field->selectedText(), "npm");
    item("Cut")->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(state->searchQuery(), ""); // the search follows every edit
    item("Paste")->trigger();
    EXPECT_EQ(field->text(), "npm");
    EXPECT_EQ(state->searchQuery(), "npm");
    item("Undo")->trigger();
    EXPECT_EQ(field->text(), "");
    item("Redo")->trigger();
    EXPECT_EQ(field->text(), "npm");
    // The clipboard still holds what Cut put there.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "npm");

    delegate->mainController()->setFocus();
    QApplication::processEvents();
    // With focus off the field, Paste is off again even though the clipboard has text.
    EXPECT_FALSE(item("Paste")->isEnabled());
}

TEST_F(DelegateTest, WhileAnAlertIsUpOnlyQuitAndTheWindowItemsStay) {
    launch();
    Panels::setTestAnswerer({});
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Alert"), QStringLiteral("Up"), QMessageBox::Ok,
                                delegate->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal and shown with open() rather than exec(), so the test keeps running while the
    // alert is up.
    box->setWindowModality(Qt::WindowModal);
    box->open();
    QApplication::processEvents();
    // Refreshed after the alert shows. Every app item goes off, while Quit and the window's
    // Minimize stay usable.
    delegate->menu()->updateEnabled();
    EXPECT_TRUE(delegate->menu()->isBlocked());
    for (const char* title : {"Rescan", "Export Report…", "Settings…", "Overview", "Undo Last Cleanup",
                              "Show or Hide Sidebar", "Keyboard Shortcuts", "About Duskmere"})
        EXPECT_FALSE(item(title)->isEnabled()) << title;
    EXPECT_TRUE(delegate->menu()->quitAction()->isEnabled());
    EXPECT_TRUE(item("Minimize")->isEnabled());

    // Closing deletes the box (WA_DeleteOnClose), and the items come back on the next refresh.
    box->close();
    QApplication::processEvents();
    delegate->menu()->updateEnabled();
    EXPECT_TRUE(item("Rescan")->isEnabled());
}

TEST_F(DelegateTest, QuitAndClosingTheWindowQuitAtOnceWhenNothingMoves) {
    launch();
    // With nothing in flight, Quit ends at once: one quit, a hidden window, and nothing left
    // pending.
    delegate->menu()->quitAction()->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_FALSE(delegate->isQuitPending());
}

// A never-touch path the full disk refused is stored by the quit, once there is room.
TEST_F(DelegateTest, QuittingStoresASettingsChangeTheDiskRefused) {
    launch();
    const QString file = UserDefaults::standardFilePath();
    const QString path = home.makeDir(".cache/keep");
    // The preferences document as stored before the change; its size becomes the file-size cap
    // below.
    const QByteArray stored = testing_support::readFile(file);
    ASSERT_FALSE(stored.isEmpty());
    {
        // Capping file size at the stored document's size makes the larger document with the new
        // path fail to write, as on a full disk. The cap lasts only for this block.
        const testing_support::FileSizeLimit full(stored.size());
        state->protectPath(path);
    }
    // The file on disk is unchanged, so the change was refused and is still held in memory.
    EXPECT_EQ(testing_support::readFile(file), stored);
    // Quitting after the cap is gone must write the held change.
    delegate->menu()->quitAction()->trigger();
    EXPECT_EQ(quits, 1);
    // Read through a new UserDefaults on the same file, checking what reached the disk.
    const std::optional<AppSettings> saved =
        AppSettings::decode(UserDefaults(file).data(SettingsStore::preferenceKey).value_or(QByteArray()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->protectedPaths, QStringList({path}));
}

TEST_F(DelegateTest, TheWindowsCloseButtonQuits) {
    launch();
    // close() returning true means the window accepted closing, which counts as one quit.
    EXPECT_TRUE(delegate->window()->close());
    EXPECT_EQ(quits, 1);
    item("Close Window")->trigger(); // already quitting: nothing more
    EXPECT_EQ(quits, 1);
}

// A logout's SIGTERM reaches requestQuit() the same way (main.cpp connects it).
TEST_F(DelegateTest, QuittingDuringACleanupStopsAfterTheItemInHandAndSavesWhatMoved) {
    const QList<CacheItem> findings = {fileFinding("Alpha", 3'000'000), fileFinding("Beta", 4'000'000),
                                       fileFinding("Gamma", 5'000'000), fileFinding("Delta", 6'000'000)};
    world->findings = findings;
    // The gate holds each move at its start. begun counts the moves that reached it from the
    // background, so it is atomic.
    auto gate = std::make_shared<Latch>();
    auto begun = std::make_shared<std::atomic<int>>(0);
    world->beforeMove = [gate, begun] {
        ++*begun;
        gate->wait();
    };
    launch();
    state->navigate(AppScreen::clean);
    delegate->mainController()->requestCleanup();
    // One move waits at the gate, so the quits below arrive in the middle of the cleanup.
    ASSERT_TRUE(waitUntil([&] { return *begun == 1; })); // the first move is in hand

    std::optional<QList<HistoryEntry>> saved;
    // The stored history is read at the moment of quitting, to prove it was saved before the quit.
    onQuit = [&] { saved = storedHistory(); };
    // While a move is in hand, Quit and Close Window only mark the quit pending; neither quits nor
    // hides the window.
    for (QAction* quit : {delegate->menu()->quitAction(), item("Close Window")}) {
        quit->trigger();
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(delegate->window()->isVisible());
    }
    // close() refuses as well, keeping the window open.
    EXPECT_FALSE(delegate->window()->close());
    EXPECT_TRUE(delegate->isQuitPending());
    // 300 ms with the gate shut: the quit still waits.
    QTest::qWait(300);
    EXPECT_EQ(quits, 0);
    // The moving sheet stays up while it waits.
    EXPECT_NE(qobject_cast<MovingToTrashController*>(delegate->mainController()->sheetPresenter()->current()), nullptr);

    // Opening the gate lets Alpha's move finish. The cleanup then stops instead of starting Beta,
    // and the quit goes through.
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_EQ(*begun, 1);           // no move began after the quit
    ASSERT_TRUE(saved.has_value()); // quit came through the wait
    ASSERT_EQ(saved->size(), 1);
    // Only Alpha was saved, with its 3,000,000 bytes, and its copy in the Trash exists.
    EXPECT_EQ(saved->first().paths, QStringList{findings[0].path});
    EXPECT_EQ(saved->first().bytes, 3'000'000);
    EXPECT_EQ(state->lastTrash().size(), 1); // and Undo would bring it back
    EXPECT_FALSE(QFileInfo::exists(findings[0].path));
    EXPECT_TRUE(QFileInfo::exists(saved->first().trashPaths.value(0)));
    // The three findings never begun stay on disk and stay selected.
    for (qsizetype i = 1; i < findings.size(); ++i) {
        EXPECT_TRUE(QFileInfo::exists(findings[i].path)) << findings[i].name.toStdString();
        EXPECT_TRUE(state->selected().contains(findings[i].id));
    }
    // A further wait shows the quit is not delivered a second time.
    QTest::qWait(200);
    EXPECT_EQ(quits, 1);
}

TEST_F(DelegateTest, QuittingDuringALargeFileRemovalStopsAfterTheFileInHand) {
    auto gate = std::make_shared<Latch>();
    auto begun = std::make_shared<std::atomic<int>>(0);
    world->beforeMove = [gate, begun] {
        ++*begun;
        gate->wait();
    };
    launch();
    QList<LargeFileItem> files;
    // Each file holds 2048 real bytes but claims 600,000,000. The list is stored again after each
    // append, so the toggle finds the file just added.
    for (const char* name : {"a.iso", "b.iso", "c.iso"}) {
        LargeFileItem file;
        file.id = QUuid::createUuid();
        file.name = QString::fromLatin1(name);
        file.fullPath = home.writeFile(QStringLiteral("Downloads/") + file.name, 2048);
        file.bytes = 600'000'000;
        files.append(file);
        AppStateTestAccess::setLargeFiles(*state, files);
        state->toggleLargeFileSelection(file.id);
    }
    state->navigate(AppScreen::largeFiles);
    delegate->mainController()->requestCleanup();
    // The first of the three removals waits at the gate.
    ASSERT_TRUE(waitUntil([&] { return *begun == 1; }));

    std::optional<QList<HistoryEntry>> saved;
    onQuit = [&] { saved = storedHistory(); };
    // requestQuit is the same entry a logout's SIGTERM reaches; it waits just like the menu item.
    delegate->requestQuit();
    QTest::qWait(200);
    EXPECT_EQ(quits, 0);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_EQ(*begun, 1);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 1);
    EXPECT_EQ(saved->first().paths, QStringList{files[0].fullPath});
    EXPECT_TRUE(QFileInfo::exists(files[1].fullPath));
    EXPECT_TRUE(QFileInfo::exists(files[2].fullPath));
    // Only the moved file leaves the list; the two never begun remain.
    EXPECT_EQ(state->largeFiles().size(), 2);
}

// The first scan's cache probe runs a tool that would take half a minute,
// stopped only through the probe's stop token, as the real measuring tool is.
class QuitDuringScanTest : public DelegateTest {
protected:
    void SetUp() override {
        DelegateTest::SetUp();
        pidFile = home.file(QStringLiteral("tool.pid"));
        // The shell writes its pid to the file and then execs sleep, which keeps that pid. The
        // file therefore names the sleeping process that only the stop token can end.
        services.scanCaches = [this](const CacheScanOptions&, const AppServices::ScanProgressHandler&,
                                     std::stop_token stop) {
            const Process::Result result =
                Process::run(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 30"), pidFile},
                             std::nullopt, std::move(stop));
            // Set from the probe's thread and read by the test after the quit, so both flags are
            // atomic.
            toolStopped = result.stopped;
            probeReturned = true;
            // A finding returned after the stop, which the quit must discard.
            return QList<CacheItem>{finding("Found late", 5'000'000)};
        };
    }
    // Launched once the tool runs.
    bool firstScanEnded() const override { return state->isScanning() && toolPid() > 0; }
    qint64 toolPid() const {
        QFile file(pidFile);
        // Zero while the file is missing or still empty, so firstScanEnded keeps waiting until the
        // tool runs.
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    QString pidFile;
    std::atomic<bool> probeReturned = false, toolStopped = false;
};

TEST_F(QuitDuringScanTest, QuittingEndsTheScansToolsAndKeepsNothingOfIt) {
    launch();
    const qint64 pid = toolPid();
    delegate->menu()->quitAction()->trigger();
    EXPECT_EQ(quits, 1); // nothing to wait for
    // The scan ends on the main side at once, before the probe has even returned.
    EXPECT_FALSE(state->isScanning());
    ASSERT_TRUE(waitUntil([&] { return probeReturned.load(); }));
    // The tool was ended through the token rather than left to run its 30 seconds.
    EXPECT_TRUE(toolStopped);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))); // ended and reaped
    ASSERT_TRUE(testing_support::settle());                               // what it found reaches the main queue
    // The late finding never reaches the items, and no scan cache was stored.
    EXPECT_TRUE(state->items().isEmpty());
    EXPECT_FALSE(UserDefaults::standard().data(AppState::scanCacheKey).has_value());
    state->startScan(); // nothing new starts once quitting
    EXPECT_FALSE(state->isScanning());
}

TEST_F(DelegateTest, APartlyFailedCleanupShowsItsAlertOnTheWindow) {
    const CacheItem moved = fileFinding("Moved", 3'000'000), refused = fileFinding("Refused", 2'000'000);
    world->findings = {moved, refused};
    // A refused path fails its move, so one of the two findings stays.
    world->refusedPaths = {refused.path};
    launch();
    state->navigate(AppScreen::clean);
    delegate->mainController()->requestCleanup();
    ASSERT_TRUE(waitUntil([&] { return !panelRequests.isEmpty(); }));
    EXPECT_EQ(panelRequests.first().kind, Panels::Request::Kind::alert);
    EXPECT_EQ(panelRequests.first().text, "Some items could not be deleted");
    // The alert names the refused finding and its path, while the toast counts only the 3,000,000
    // bytes that moved.
    EXPECT_EQ(panelRequests.first().informative, "Refused: Refused: " + refused.path);
    EXPECT_EQ(spy.toasts(), QStringList{"Moved " + AppFormat::bytes(3'000'000) + " to the Trash."});
    // The moved item leaves the list and the refused one remains.
    EXPECT_EQ(state->items().size(), 1);
}

TEST_F(DelegateTest, NavigateFromTheSessionBusOpensOnlyNamedScreens) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    // Unique names keep this test's service apart from other runs on the same session bus.
    const SessionBus::Names names = testing_support::uniqueBusNames("window");
    SessionBus bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("window")), names);
    ASSERT_EQ(bus.claimSingleInstance(), SessionBus::Claim::owned);
    launch(&bus);
    QDBusConnection sender = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("sender"));
    const auto send = [&](const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createSignal(names.path, names.interface, QStringLiteral("navigate"));
        message.setArguments(arguments);
        sender.send(message);
    };
    // Signals are sent in order. The screen must settle on storageMap, which the map form names,
    // and then move to history on a plain lower-case name.
    send({QStringLiteral("History")});
    send({7});
    send({QStringLiteral("apps"), QStringLiteral("clean")});
    send({QVariantMap{{QStringLiteral("screen"), QStringLiteral("storageMap")}}});
    ASSERT_TRUE(waitUntil([&] { return state->screen() == AppScreen::storageMap; }));
    send({QStringLiteral("history")});
    ASSERT_TRUE(waitUntil([&] { return state->screen() == AppScreen::history; }));

    // A second start asks this one to come to the front.
    delegate->window()->showMinimized();
    SessionBus second(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second")), names);
    // A second claimant finds the name held and asks the owner to come forward.
    EXPECT_EQ(second.claimSingleInstance(), SessionBus::Claim::heldByAnother);
    EXPECT_TRUE(second.askOwnerToActivate(60000)); // the answer comes at once, however busy the machine
    EXPECT_TRUE(waitUntil([&] { return !delegate->window()->isMinimized(); }));
    // Storage-map measuring started by the navigation is waited out before teardown; the result is
    // not checked.
    testing_support::waitUntil([this] { return !state->isMeasuringStorageMap(); });
}

TEST_F(DelegateTest, WithoutABusTheWindowWorksAlone) {
    // A bus address at a path that does not exist gives a connection that never connects.
    // Launching and bringToFront must still work.
    SessionBus bus(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/duskmere-bus"), QStringLiteral("nobus")),
        testing_support::uniqueBusNames("window"));
    launch(&bus);
    EXPECT_TRUE(delegate->window()->isVisible());
    delegate->bringToFront();
    EXPECT_TRUE(delegate->window()->isVisible());
}

TEST_F(DelegateTest, WhileASheetIsUpTheMenusWaitButQuitEndsItAndQuits) {
    launch();
    SheetPresenter* sheets = delegate->mainController()->sheetPresenter();
    item("About Duskmere")->trigger();
    ASSERT_TRUE(sheets->hasSheet());
    // With the About sheet up, these items are off, and Ctrl+2 leaves the screen on overview.
    for (const char* title : {"Rescan", "Export Report…", "Settings…", "Clean", "Clear Picks", "Duskmere Help"})
        EXPECT_FALSE(item(title)->isEnabled()) << title;
    EXPECT_TRUE(delegate->menu()->quitAction()->isEnabled());
    QTest::keyClick(delegate->window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(state->screen(), AppScreen::overview);

    // Dismissing the sheet turns the items back on.
    sheets->dismissCurrent();
    EXPECT_TRUE(item("Rescan")->isEnabled());
    item("Keyboard Shortcuts")->trigger();
    ASSERT_TRUE(sheets->hasSheet());
    // Quit still works with a sheet up: it dismisses the sheet and quits.
    delegate->menu()->quitAction()->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(sheets->hasSheet());
}

TEST_F(DelegateTest, ClosingTheOnboardingSheetQuits) {
    // Onboarding is marked incomplete, so launching presents the onboarding sheet.
    SettingsStore::update([](AppSettings& s) { s.onboardingComplete = false; });
    make();
    // Built here rather than through launch(), with a quit callback that only counts.
    delegate = std::make_unique<AppDelegate>(*state, nullptr, [this] { ++quits; });
    delegate->applicationDidFinishLaunching();
    SheetPresenter* sheets = delegate->mainController()->sheetPresenter();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<OnboardingController*>(sheets->current()) != nullptr; }));
    auto* onboarding = qobject_cast<OnboardingController*>(sheets->current());
    ASSERT_NE(onboarding->closeButton(), nullptr);
    QTest::mouseClick(onboarding->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_FALSE(sheets->hasSheet());
    // Closing onboarding quits before any cache scan has run.
    EXPECT_EQ(world->cacheScans, 0);
}

TEST_F(DelegateTest, QuittingDuringAnUndoWaitsForTheRestoreToSettleTheHistory) {
    const CacheItem a = fileFinding("Alpha", 3'000'000);
    world->findings = {a};
    auto gate = std::make_shared<Latch>();
    auto begun = std::make_shared<std::atomic<int>>(0);
    // The restore is held at the gate and counted, as the moves are in the tests above.
    services.restoreFromTrash = heldBy(gate, begun, services.restoreFromTrash);
    launch();
    state->navigate(AppScreen::clean);
    delegate->mainController()->requestCleanup();
    // The cleanup finishes first, leaving one history entry to undo.
    ASSERT_TRUE(waitUntil([&] { return state->history().size() == 1 && !state->isCleaning(); }));

    state->undoLastCleanup();
    ASSERT_TRUE(state->hasRemovalInFlight());
    // The item in hand is finished; one not yet begun would stay in the Trash.
    ASSERT_TRUE(waitUntil([&] { return *begun == 1; }));
    qsizetype entriesAtQuit = -1;
    // -1 marks a quit that never ran; otherwise this is the stored history size at the moment of
    // quitting.
    onQuit = [&] { entriesAtQuit = storedHistory().size(); };
    delegate->menu()->quitAction()->trigger();
    QTest::qWait(300);
    // The restore in hand keeps the quit waiting.
    EXPECT_EQ(quits, 0);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_EQ(entriesAtQuit, 0); // the restored entry had left the saved history
    EXPECT_TRUE(QFileInfo::exists(a.path));
}
