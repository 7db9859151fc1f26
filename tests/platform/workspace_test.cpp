/*
 * Tests revealing an item in the desktop file manager through Workspace::revealInFileManager. A
 * FakeFileManager is exported on a second session-bus connection under the file manager's
 * well-known name. It records each ShowItems call and can answer it with an error. The fixture
 * swaps Workspace's folder opener for a lambda that records the folder URLs it is asked to open.
 * Each test starts the fake (or checks that none is on the bus), asks for a reveal, and waits on
 * the main loop for the call to arrive and its pending-call watcher to go. It then checks what was
 * shown and what was opened.
 */
#include "platform/workspace.h"
#include "support/main_loop.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

// Stands in for the desktop's file manager on the session bus, on a
// connection of its own, as another process would.
class FakeFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry per ShowItems call, holding the URI list it was given. It is appended even when
    // the call fails, so a test can wait for the call before checking how Workspace reacted to the
    // error.
    QList<QStringList> shown;
    // When true, every ShowItems call is answered with a D-Bus error instead of an empty reply;
    // startFileManager sets it before the object is exported.
    bool fails = false;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        shown.append(uris);
        // sendErrorReply comes from QDBusContext, which is why the class inherits it; it replaces
        // the empty reply the slot would otherwise send on return.
        if (fails)
            sendErrorReply(QDBusError::Failed, QStringLiteral("Cannot show the item"));
    }
};

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kConnection = QStringLiteral("fake-file-manager");

class RevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        // Every folder Workspace would open lands in `opened` instead of in a real window;
        // returning true tells Workspace the open worked.
        Workspace::setFolderOpenerForTesting([this](const QUrl& folder) {
            opened.append(folder);
            return true;
        });
    }
    void TearDown() override {
        // The opener captured this fixture, so it is cleared before the fixture is destroyed.
        Workspace::setFolderOpenerForTesting({});
        // Only a fixture that got through startFileManager has its own connection to undo. The
        // object and the name are released before the connection closes, so the next test can
        // claim the name again.
        if (m_registered) {
            QDBusConnection connection(kConnection);
            connection.unregisterObject(kPath);
            connection.unregisterService(kService);
            QDBusConnection::disconnectFromBus(kConnection);
        }
    }

    // Puts the fake file manager on the bus.
    void startFileManager(bool fails) {
        fileManager.fails = fails;
        // A named connection apart from the default sessionBus() one, so the name is owned by a
        // separate bus client, as a real file manager's would be.
        QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
        ASSERT_TRUE(connection.isConnected());
        ASSERT_TRUE(connection.registerObject(kPath, &fileManager, QDBusConnection::ExportAllSlots));
        // Fails when the name cannot be taken, for example because another client owns it; the
        // bus's error message is printed.
        ASSERT_TRUE(connection.registerService(kService)) << connection.lastError().message().toStdString();
        // Set only after all three steps succeed, so TearDown undoes nothing that was never done.
        m_registered = true;
    }

    // Waits until every reveal has had its answer and acted on it: each call's
    // watcher belongs to the application until then.
    static void settle() {
        // An empty list means every watcher the reveals created has been deleted.
        EXPECT_TRUE(testing_support::waitUntil(
            [] { return QCoreApplication::instance()->findChildren<QDBusPendingCallWatcher*>().isEmpty(); }));
    }

    testing_support::TempHome home;
    FakeFileManager fileManager;
    QList<QUrl> opened;

private:
    bool m_registered = false;
};

TEST_F(RevealTest, ShowsTheItemSelectedThroughTheFileManager) {
    startFileManager(false);
    // The name holds a space, '#' and '%', each of which a file URI must percent-encode.
    const QString item = home.writeFile(QStringLiteral("Odd names/a b#1 100%.txt"), 10);
    EXPECT_TRUE(Workspace::revealInFileManager(item));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !fileManager.shown.isEmpty(); }));
    ASSERT_EQ(fileManager.shown.size(), 1);
    // Spaces become %20, '#' becomes %23 and '%' becomes %25. home.path() is added unencoded, so
    // the expected string assumes the temporary home needs no encoding.
    const QStringList expected{QStringLiteral("file://") + home.path() +
                               QStringLiteral("/Odd%20names/a%20b%231%20100%25.txt")};
    EXPECT_EQ(fileManager.shown.first(), expected);
    // Decoding the URI back must give the exact path written, so nothing was lost in encoding.
    EXPECT_EQ(QUrl(fileManager.shown.first().first()).toLocalFile(), item);
    // The answer must be handled before `opened` is checked, or a late fallback would go unseen.
    settle();
    EXPECT_TRUE(opened.isEmpty()) << "the folder is opened only when the file manager fails";
}

TEST_F(RevealTest, AFolderIsShownAsItselfWhateverItsTrailingSlashes) {
    startFileManager(false);
    const QString folder = home.makeDir(QStringLiteral("Caches/tool"));
    // Two trailing slashes; the URI sent must still decode to the folder path without them.
    EXPECT_TRUE(Workspace::revealInFileManager(folder + QStringLiteral("//")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !fileManager.shown.isEmpty(); }));
    EXPECT_EQ(QUrl(fileManager.shown.first().first()).toLocalFile(), folder);
}

TEST_F(RevealTest, WhenTheFileManagerFailsItOpensTheContainingFolderNeverTheItem) {
    startFileManager(true);
    struct Case {
        QString item;
        QString expectedFolder; // empty: nothing may open
    };
    const QString folderItem = home.makeDir(QStringLiteral("Library/Caches/com.example.app"));
    const QString fileItem = home.writeFile(QStringLiteral("Downloads/ünïcode name.dmg"), 10);
    // A folder, with or without a trailing slash, expects its parent and never itself. A missing
    // item expects its parent only when that parent exists, and "/" has no containing folder.
    const QList<Case> cases = {
        {folderItem, home.file(QStringLiteral("Library/Caches"))},
        {folderItem + QStringLiteral("/"), home.file(QStringLiteral("Library/Caches"))},
        {fileItem, home.file(QStringLiteral("Downloads"))},
        // Gone, but its folder is still there.
        {home.file(QStringLiteral("Downloads/gone.zip")), home.file(QStringLiteral("Downloads"))},
        // Neither the item nor its folder exists.
        {home.file(QStringLiteral("Nowhere/at/all")), {}},
        {QStringLiteral("/"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        opened.clear();
        // A snapshot of the calls so far, so each case waits for its own ShowItems call and not
        // one from an earlier case.
        const int calls = int(fileManager.shown.size());
        Workspace::revealInFileManager(c.item);
        ASSERT_TRUE(testing_support::waitUntil([&] { return fileManager.shown.size() > calls; }));
        // The fallback runs only after the error reply is handled, so `opened` is read once the
        // watcher is gone.
        settle();
        if (c.expectedFolder.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
        } else {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first(), QUrl::fromLocalFile(c.expectedFolder));
        }
    }
}

TEST_F(RevealTest, WithNoFileManagerOnTheBusItOpensTheContainingFolder) {
    // If a file manager owns the name or could be started for it, the call would reach it instead
    // of failing, so the test is skipped.
    const auto activatable = QDBusConnection::sessionBus().interface()->activatableServiceNames();
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value() ||
        activatable.value().contains(kService))
        GTEST_SKIP() << "a file manager serves this bus";
    const QString item = home.writeFile(QStringLiteral("Movies/clip.mov"), 10);
    // Expected to report true even with nobody answering, the fallback opening Movies instead.
    EXPECT_TRUE(Workspace::revealInFileManager(item));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(home.file(QStringLiteral("Movies")))});
}

TEST_F(RevealTest, ARelativePathAsksForNothing) {
    // Expected to return false for a relative path and for an empty string, with no D-Bus call
    // started.
    EXPECT_FALSE(Workspace::revealInFileManager(QStringLiteral("relative/item")));
    EXPECT_FALSE(Workspace::revealInFileManager(QString()));
    // No call was started, so there is nothing to wait for.
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace

#include "workspace_test.moc"
