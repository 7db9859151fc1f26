// The finished application as a user meets it: the window that main opens, on
// a temporary home seeded with real files, the real engine, the real
// freedesktop Trash of that home and the real settings store. Scan, clean with
// the ask-first sheet, undo from the toast, clean again and restore from
// History, move a large file and restore it, export the report, and open
// screens from another process over the session bus. Nothing outside the
// temporary home may change, the machine's own Trash least of all.
#include "delegate_fixture.h"

#include "engine/app_format.h"
#include "platform/session_bus.h"
#include "platform/ui/text_label.h"
#include "support/files.h"
#include "support/seeded_home.h"
#include "ui/sheets/ask_first_confirm_controller.h"
#include "ui/sheets/moving_to_trash_controller.h"
#include "ui/theme/card_view.h"
#include "ui/theme/check_box.h"
#include "ui/theme/pill_button.h"
#include "ui/window/clean_row_view.h"
#include "ui/window/clean_screen.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/history_screen.h"
#include "ui/window/large_file_row_view.h"
#include "ui/window/main_window.h"
#include "ui/window/nav_row_view.h"
#include "ui/window/overview_screen.h"
#include "ui/window/sidebar_view.h"
#include "ui/window/toast_view.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::waitUntil;

inline void PrintTo(AppScreen screen, std::ostream* os) { *os << rawValue(screen).toStdString(); }

namespace {

constexpr int kScanMs = 90000;
constexpr int kMoveMs = 30000;

// The checksum of a file, read without moving its access date: the large-file
// search judges a file by that date. A fast one: nothing here is adversarial.
QByteArray checksum(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDONLY | O_NOATIME | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        hash.addData(QByteArrayView(buffer.constData(), n));
    ::close(fd);
    return hash.result().toHex();
}

// Relative path -> checksum of every file below `root`, and "link -> target"
// for links; folders as their own entry, so an emptied folder shows.
using Snapshot = std::map<QString, QByteArray>;

Snapshot snapshot(const QString& root, const std::function<bool(const QString&)>& skip = {}) {
    Snapshot entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (skip && skip(relative))
            continue;
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            entries[relative] = "link -> " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            entries[relative] = "folder";
        else
            entries[relative] = checksum(path);
    }
    return entries;
}

// The entries of `all` at or below `folder` (relative to the home), renamed to
// be relative to `folder`.
Snapshot subtree(const Snapshot& all, const QString& folder) {
    Snapshot part;
    for (const auto& [relative, sum] : all) {
        if (relative == folder)
            part[QString()] = sum;
        else if (relative.startsWith(folder + '/'))
            part[relative.mid(folder.size() + 1)] = sum;
    }
    return part;
}

// What a Trash holds: item name -> the original path its record names, or
// "(no record)". Records without an item show as "(no item)".
std::map<QString, QString> trashContents(const QString& trash) {
    std::map<QString, QString> contents;
    for (const QString& name :
         QDir(trash + "/files").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        contents[name] = QStringLiteral("(no record)");
    for (const QString& record : QDir(trash + "/info").entryList({"*.trashinfo"}, QDir::Files | QDir::Hidden)) {
        const QString name = record.chopped(int(qstrlen(".trashinfo")));
        QFile file(trash + "/info/" + record);
        QString original = QStringLiteral("(unreadable)");
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = file.readAll().split('\n');
            if (lines.value(0) == "[Trash Info]")
                for (const QByteArray& line : lines)
                    if (line.startsWith("Path="))
                        original = QUrl::fromPercentEncoding(line.mid(5));
        }
        contents[name] = contents.count(name) ? original : QStringLiteral("(no item) ") + original;
    }
    return contents;
}

// Enough of a Trash folder to see any item arrive or leave: the folders'
// own dates and every entry's identity, size and dates. Nothing is read.
QStringList trashFingerprint(const QString& trash) {
    QStringList lines;
    const auto describe = [&lines](const QString& path) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            lines << path + " absent";
            return;
        }
        lines << QStringLiteral("%1 %2 %3 %4.%5 %6.%7")
                     .arg(path)
                     .arg(info.st_ino)
                     .arg(info.st_size)
                     .arg(info.st_mtim.tv_sec)
                     .arg(info.st_mtim.tv_nsec)
                     .arg(info.st_ctim.tv_sec)
                     .arg(info.st_ctim.tv_nsec);
    };
    describe(trash);
    for (const char* part : {"/files", "/info", "/expunged", "/directorysizes"}) {
        const QString folder = trash + QLatin1String(part);
        describe(folder);
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            describe(folder + "/" + name);
    }
    return lines;
}

// Everything of the machine this test could touch by mistake: the real user's
// Trash and preferences, and the Trash folders of the volumes that hold the
// real home and the temporary one.
QStringList outsideFingerprint(const QString& temporaryHome) {
    const passwd* user = ::getpwuid(::getuid());
    const QString realHome = user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QStringLiteral("/root");
    const QString uid = QString::number(::getuid());
    QStringList lines = trashFingerprint(realHome + "/.local/share/Trash");
    QStringList volumes = {QStorageInfo(realHome).rootPath(), QStorageInfo(temporaryHome).rootPath()};
    volumes.removeDuplicates();
    for (const QString& volume : volumes) {
        lines << trashFingerprint(QDir::cleanPath(volume + "/.Trash-" + uid));
        lines << trashFingerprint(QDir::cleanPath(volume + "/.Trash/" + uid));
    }
    for (const QString& place :
         QStringList{realHome + "/.config/duskmere", realHome + "/.config/duskmere/preferences.json"}) {
        struct stat info {};
        lines << place + (::stat(QFile::encodeName(place).constData(), &info) == 0
                              ? QStringLiteral(" %1 %2").arg(info.st_mtim.tv_sec).arg(info.st_size)
                              : QStringLiteral(" absent"));
    }
    return lines;
}

void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}

} // namespace

class WholeRoadTest : public DelegateTest {
protected:
    void SetUp() override {
        DelegateTest::SetUp();
        services = AppServices::live();
        firstScanTimeoutMs = kScanMs;
        seeded = testing_support::seedTypicalHome(home);
        trash = home.file(".local/share/Trash");
    }

    bool firstScanEnded() const override { return scanEnded(); }

    bool scanEnded() const {
        return !state->isScanning() && !state->isMeasuringStorageMap() &&
               state->scanProgress().label == "Scan complete";
    }

    MainViewController& window() const { return *delegate->mainController(); }

    // Waits for the refresh that follows the last change, and the views it let go.
    void settle() {
        EXPECT_TRUE(waitUntil([this] { return !window().hasPendingReload(); }));
        flushDeletes();
    }

    // Waits for the scan a restore starts to end.
    void waitForScan() {
        ASSERT_TRUE(waitUntil([this] { return scanEnded(); }, kScanMs));
        settle();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(delegate->window(), key, modifiers);
        settle();
    }

    // The home's files as they are now, without what Duskmere itself keeps there.
    Snapshot homeFiles() const {
        return snapshot(home.path(), [](const QString& relative) {
            return relative == ".config/duskmere" || relative.startsWith(".config/duskmere/") ||
                   relative == ".local/share/Trash" || relative.startsWith(".local/share/Trash/") ||
                   relative == ".runtime" || relative.startsWith(".runtime/") || relative == "Desktop" ||
                   relative.startsWith("Desktop/");
        });
    }

    QString relative(const QString& path) const { return QDir(home.path()).relativeFilePath(path); }

    const CacheItem* findingAt(const QString& path) const {
        for (const CacheItem& item : state->items())
            if (item.path == path)
                return &item;
        return nullptr;
    }

    CleanRowView* cleanRow(const QString& path) const {
        const CacheItem* item = findingAt(path);
        auto* clean = qobject_cast<CleanScreen*>(window().currentScreenView());
        if (!item || !clean)
            return nullptr;
        for (QWidget* view : clean->listViews())
            if (auto* row = qobject_cast<CleanRowView*>(view); row && row->itemID() == item->id)
                return row;
        return nullptr;
    }

    // The toast as shown, once it reads `prefix`…
    QString waitForToast(const QString& prefix) {
        EXPECT_TRUE(waitUntil(
            [&] { return window().toast()->isVisible() && window().toast()->message().startsWith(prefix); }, kMoveMs))
            << "toast: " << window().toast()->message().toStdString();
        return window().toast()->message();
    }

    // Watches the moving-to-Trash sheet come and go.
    struct MovingSheet {
        QElapsedTimer clock;
        qint64 shownAt = -1;
        qint64 endedAt = -1;
        qint64 bytes = 0;
        QMetaObject::Connection connection;
        qint64 upMs() const { return endedAt - shownAt; }
    };
    std::shared_ptr<MovingSheet> watchMovingSheet() {
        auto sheet = std::make_shared<MovingSheet>();
        sheet->clock.start();
        SheetPresenter* presenter = window().sheetPresenter();
        sheet->connection = QObject::connect(presenter, &SheetPresenter::sheetChanged, presenter, [sheet, presenter] {
            auto* moving = qobject_cast<MovingToTrashController*>(presenter->current());
            if (moving && sheet->shownAt < 0) {
                sheet->shownAt = sheet->clock.elapsed();
                sheet->bytes = moving->bytes();
            } else if (!moving && sheet->shownAt >= 0 && sheet->endedAt < 0) {
                sheet->endedAt = sheet->clock.elapsed();
            }
        });
        return sheet;
    }
    void expectMovingSheetShown(const MovingSheet& sheet, qint64 bytes) {
        ASSERT_TRUE(waitUntil([&] { return sheet.endedAt >= 0; }, kMoveMs));
        EXPECT_EQ(sheet.bytes, bytes);
        EXPECT_GE(sheet.upMs(), MainViewController::movingSheetMinimumMs);
        QObject::disconnect(sheet.connection);
    }

    // The History screen's one card's Restore button, through Ctrl+7.
    PillButton* onlyRestoreButton() {
        press(Qt::Key_7);
        EXPECT_EQ(window().shownScreen(), AppScreen::history);
        EXPECT_EQ(window().headerTitle()->text(), "History");
        const auto cards = window().currentScreenView()->findChildren<CardView*>();
        EXPECT_EQ(cards.size(), 1);
        return cards.isEmpty() ? nullptr : cards.first()->findChild<PillButton*>();
    }

    void expectHistoryEmptied() {
        ASSERT_TRUE(waitUntil([this] { return state->history().isEmpty(); }, kMoveMs));
        settle();
        auto* history = qobject_cast<HistoryScreen*>(window().currentScreenView());
        ASSERT_NE(history, nullptr);
        EXPECT_TRUE(history->findChildren<CardView*>().isEmpty());
        ASSERT_NE(history->emptyState(), nullptr);
        EXPECT_TRUE(history->emptyState()->isVisible());
    }

    testing_support::SeededHome seeded;
    QString trash;
};

TEST_F(WholeRoadTest, ScanCleanUndoRestoreExportAndNavigateInTheRealWindow) {
    SettingsStore::update([](AppSettings& s) { s.largeFileMinMB = 50; });
    const QStringList outsideBefore = outsideFingerprint(home.path());
    const Snapshot before = homeFiles();

    const QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "road");
    SessionBus bus(connection, testing_support::uniqueBusNames("window"));
    const bool haveBus = bus.claimSingleInstance() == SessionBus::Claim::owned;

    // 1. The application as main starts it; the first scan ends.
    launch(&bus);
    ASSERT_TRUE(scanEnded()) << state->scanProgress().label.toStdString();
    settle();
    ASSERT_NE(qobject_cast<OverviewScreen*>(window().currentScreenView()), nullptr);
    const QStringList cachePaths = {seeded.ollamaModels, seeded.gradleCache, seeded.npmCache,
                                    seeded.browserCache, seeded.pipCache,    seeded.thumbnails};
    QStringList found;
    for (const CacheItem& item : state->items())
        found << item.path;
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), QSet<QString>(cachePaths.begin(), cachePaths.end()));
    EXPECT_EQ(window().sidebar()->row(AppScreen::clean)->sizeLabel()->text(),
              AppFormat::bytes(state->totalFoundBytes()));

    // 2. Ctrl+2; untick the pip cache, tick the models; Clean Up asks first.
    press(Qt::Key_2);
    ASSERT_EQ(window().shownScreen(), AppScreen::clean);
    ASSERT_NE(cleanRow(seeded.pipCache), nullptr);
    ASSERT_TRUE(cleanRow(seeded.pipCache)->isChecked());
    ASSERT_FALSE(cleanRow(seeded.ollamaModels)->isChecked());
    click(cleanRow(seeded.pipCache)->check());
    settle();
    click(cleanRow(seeded.ollamaModels)->check());
    settle();
    EXPECT_FALSE(cleanRow(seeded.pipCache)->isChecked());
    const QStringList picked = {seeded.browserCache, seeded.thumbnails, seeded.npmCache, seeded.gradleCache,
                                seeded.ollamaModels};
    qint64 pickedBytes = 0;
    for (const QString& path : picked) {
        ASSERT_NE(findingAt(path), nullptr) << path.toStdString();
        EXPECT_TRUE(cleanRow(path)->isChecked()) << path.toStdString();
        pickedBytes += findingAt(path)->bytes;
    }
    auto moving = watchMovingSheet();
    click(window().cleanupBar()->button());
    auto* ask = qobject_cast<AskFirstConfirmController*>(window().sheetPresenter()->current());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->count(), 1);
    click(ask->moveToTrashButton());
    expectMovingSheetShown(*moving, pickedBytes);
    EXPECT_EQ(waitForToast("Moved "), "Moved " + AppFormat::bytes(pickedBytes) + " to the Trash.");
    EXPECT_TRUE(window().toast()->offersUndo());

    // 3. Exactly the picks are in the home's Trash, each recorded with its
    // original path and whole; the unticked cache is untouched.
    std::map<QString, QString> expectedTrash;
    for (const QString& path : picked)
        expectedTrash[QFileInfo(path).fileName()] = path;
    EXPECT_EQ(trashContents(trash), expectedTrash);
    const Snapshot trashed = snapshot(trash + "/files");
    for (const QString& path : picked) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(subtree(trashed, QFileInfo(path).fileName()), subtree(before, relative(path))) << path.toStdString();
    }
    const Snapshot afterClean = homeFiles();
    EXPECT_EQ(subtree(afterClean, relative(seeded.pipCache)), subtree(before, relative(seeded.pipCache)));
    for (const QString& kept : seeded.keptFiles)
        EXPECT_EQ(afterClean.at(relative(kept)), before.at(relative(kept))) << kept.toStdString();

    // 4. The toast's Undo brings every item back byte for byte.
    click(window().toast()->undoButton());
    EXPECT_EQ(waitForToast("Restored"), "Restored to the original locations · " + AppFormat::bytes(pickedBytes) + ".");
    EXPECT_EQ(homeFiles(), before);
    EXPECT_TRUE(trashContents(trash).empty());
    EXPECT_TRUE(state->history().isEmpty());
    waitForScan();

    // 5. Clean again (the safe findings, no question), then Restore in History.
    press(Qt::Key_2);
    ASSERT_EQ(window().shownScreen(), AppScreen::clean);
    const QStringList safe = {seeded.browserCache, seeded.thumbnails, seeded.npmCache, seeded.gradleCache,
                              seeded.pipCache};
    qint64 safeBytes = 0;
    for (const QString& path : safe) {
        ASSERT_NE(cleanRow(path), nullptr) << path.toStdString();
        EXPECT_TRUE(cleanRow(path)->isChecked()) << path.toStdString();
        safeBytes += findingAt(path)->bytes;
    }
    moving = watchMovingSheet();
    click(window().cleanupBar()->button());
    expectMovingSheetShown(*moving, safeBytes);
    EXPECT_EQ(waitForToast("Moved "), "Moved " + AppFormat::bytes(safeBytes) + " to the Trash.");
    EXPECT_EQ(trashContents(trash).size(), std::size_t(safe.size()));
    for (const QString& path : safe)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(seeded.ollamaModels));

    click(onlyRestoreButton());
    EXPECT_EQ(waitForToast("Restored"), "Restored to the original locations · " + AppFormat::bytes(safeBytes) + ".");
    expectHistoryEmptied();
    EXPECT_EQ(homeFiles(), before);
    EXPECT_TRUE(trashContents(trash).empty());
    waitForScan();

    // 6. A large file from Large & Old Files (opened from the sidebar), back from History.
    click(window().sidebar()->row(AppScreen::largeFiles));
    settle();
    ASSERT_EQ(window().shownScreen(), AppScreen::largeFiles);
    ASSERT_TRUE(waitUntil([this] { return !state->isScanningLargeFiles(); }, kScanMs));
    settle();
    LargeFileRowView* image = nullptr;
    QStringList listed;
    for (LargeFileRowView* row : window().currentScreenView()->findChildren<LargeFileRowView*>()) {
        listed << row->file().fullPath;
        if (row->file().fullPath == seeded.downloadsImage)
            image = row;
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{seeded.documentsArchive, seeded.downloadsImage}));
    ASSERT_NE(image, nullptr);
    const qint64 imageBytes = image->file().bytes;
    click(image->checkBox());
    settle();
    EXPECT_EQ(window().cleanupBar()->button()->title(), "Move to Trash");
    moving = watchMovingSheet();
    click(window().cleanupBar()->button());
    expectMovingSheetShown(*moving, imageBytes);
    EXPECT_EQ(waitForToast("Moved "), "Moved " + AppFormat::bytes(imageBytes) + " to the Trash.");
    EXPECT_FALSE(window().toast()->offersUndo());
    EXPECT_FALSE(QFileInfo::exists(seeded.downloadsImage));
    EXPECT_EQ(trashContents(trash), (std::map<QString, QString>{{"debian-12-netinst.iso", seeded.downloadsImage}}));
    EXPECT_EQ(checksum(trash + "/files/debian-12-netinst.iso"), before.at(relative(seeded.downloadsImage)));

    click(onlyRestoreButton());
    EXPECT_EQ(waitForToast("Restored"), "Restored to the original locations · " + AppFormat::bytes(imageBytes) + ".");
    expectHistoryEmptied();
    EXPECT_EQ(homeFiles(), before);
    EXPECT_TRUE(trashContents(trash).empty());
    waitForScan();

    // 7. File > Export Report… (Ctrl+Shift+E) through the save panel.
    const QString reportPath = home.file("Desktop/Duskmere-report.txt");
    QDir().mkpath(QFileInfo(reportPath).path());
    panelAnswer = reportPath;
    panelRequests.clear();
    press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(panelRequests.size(), 1);
    EXPECT_EQ(panelRequests.first().kind, Panels::Request::Kind::save);
    EXPECT_EQ(panelRequests.first().text, "Duskmere-report.txt");
    panelAnswer.reset();
    EXPECT_EQ(waitForToast("Report exported."), "Report exported.");
    QStringList lines = {"Duskmere report", ""};
    // Every finding, largest first, whatever was picked or filtered.
    for (const auto& [name, path] :
         {std::pair{"Ollama models", seeded.ollamaModels}, std::pair{"Gradle cache", seeded.gradleCache},
          std::pair{"pip", seeded.pipCache}, std::pair{"mozilla", seeded.browserCache},
          std::pair{"npm cache", seeded.npmCache}, std::pair{"thumbnails", seeded.thumbnails}}) {
        ASSERT_NE(findingAt(path), nullptr) << path.toStdString();
        lines << QStringList{name, AppFormat::bytes(findingAt(path)->bytes),
                             path == seeded.ollamaModels ? "Ask first" : "Safe", path}
                     .join('\t');
    }
    EXPECT_EQ(QString::fromUtf8(testing_support::readFile(reportPath)).toStdString(), lines.join('\n').toStdString());

    // 8. navigate from another process; a malformed one changes nothing.
    const QString dbusSend = QStandardPaths::findExecutable("dbus-send");
    if (!haveBus || dbusSend.isEmpty()) {
        std::printf("[  NOTE    ] navigate over the session bus not tried: %s\n",
                    haveBus ? "no dbus-send" : "no session bus");
    } else {
        QList<AppScreen> shown;
        QObject observer;
        NotificationCenter::shared().addObserver(&observer, Notifications::stateChanged, [&](const QVariantMap&) {
            if (shown.isEmpty() || shown.last() != state->screen())
                shown << state->screen();
        });
        const SessionBus::Names& names = bus.names();
        const auto send = [&](const QStringList& arguments) {
            QProcess process;
            process.start(dbusSend,
                          QStringList{"--session", "--type=signal", names.path, names.interface + ".navigate"} +
                              arguments);
            ASSERT_TRUE(process.waitForFinished(20000));
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        };
        send({"string:history"});
        ASSERT_TRUE(waitUntil([&] { return window().shownScreen() == AppScreen::history; }, 20000));
        settle();
        EXPECT_EQ(window().headerTitle()->text(), "History");
        EXPECT_TRUE(window().sidebar()->row(AppScreen::history)->isSelected());
        for (const QStringList& malformed :
             {QStringList{"string:History"}, QStringList{"string:apps ; clean"}, QStringList{"int32:3"},
              QStringList{"string:apps", "string:clean"}, QStringList{"dict:string:string:screen,apps"}, QStringList{}})
            send(malformed);
        // Signals from one bus reach the window in the order sent: once this
        // one has arrived, every malformed one before it has been ignored.
        send({"string:storageMap"});
        ASSERT_TRUE(waitUntil([&] { return window().shownScreen() == AppScreen::storageMap; }, 20000));
        NotificationCenter::shared().removeObserver(&observer);
        EXPECT_EQ(shown, (QList<AppScreen>{AppScreen::history, AppScreen::storageMap}));
        settle();
    }

    // Nothing moved for good, nothing outside the temporary home changed.
    ASSERT_TRUE(waitUntil([this] { return !state->isBusy() && !state->isMeasuringStorageMap(); }, kScanMs));
    EXPECT_EQ(homeFiles(), before);
    EXPECT_TRUE(trashContents(trash).empty());
    EXPECT_EQ(outsideFingerprint(home.path()), outsideBefore);

    // Ctrl+Q quits at once: nothing is moving.
    QTest::keyClick(delegate->window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(delegate->window()->isVisible());
}
