/*
 * Tests the choose-existing, save and alert panels from Panels by driving the widgets of Qt's own
 * non-native QFileDialog as a user would. The fixture builds a temporary folder of plain and
 * hidden folders and files and shows a parent window. Its helpers find the dialog's internal views
 * by their object names, locate an entry by its display text, and click, double-click or type on
 * it. chooseThrough runs one open, drive and Open cycle and checks that exactly one answer came
 * and the panel closed. Deferred deletions are flushed between cycles so the next lookup finds
 * only the new panel.
 */
#include "platform/ui/panels.h"
#include "support/qt_printers.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The real, non-native panel on a shown window, driven through its own widgets
// the way a user drives it, over a folder of entries to choose from.
class ChooseExistingPanelTest : public ::testing::Test {
protected:
    // Two plain folders, one hidden folder with a nested one, another hidden folder, and plain and
    // hidden files. open() waits for "Projects", so it must exist.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Projects/Sub")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Other folder")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral(".cache/pip")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral(".npm")));
        write(QStringLiteral("notes.txt"));
        write(QStringLiteral(".npmrc"));
        write(QStringLiteral("Projects/inside.txt"));
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        // The panel is window-modal on this window, so the window must be exposed before any panel
        // opens.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override {
        // Answered, a panel leaves nothing behind for the next one.
        if (dialog)
            dialog->reject();
        window.reset();
        // Runs queued deleteLater deletions now, so nothing from this test outlives it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One byte is enough, since the tests need only the file to exist; an ASSERT here returns from
    // write alone, not from SetUp.
    void write(const QString& relative) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QString path(const QString& relative) const { return folder.path() + QLatin1Char('/') + relative; }

    // Opens the panel on the test folder and waits until it lists its entries.
    void open() {
        // The callback appends every answer, nullopt for a cancel, so a test can count answers as
        // well as compare them.
        Panels::chooseExisting(window.get(), choose,
                               [this](const std::optional<QString>& chosen) { answers.append(chosen); });
        // Looked up as a child of the window; a panel from an earlier cycle must already be
        // deleted, or findChild could return it.
        dialog = window->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // Clicking the view-mode tool button named for `mode` sets the view as a user would, and
        // the assert confirms the switch took.
        const auto* modeButton = mode == QFileDialog::List ? "listModeButton" : "detailModeButton";
        QTest::mouseClick(dialog->findChild<QToolButton*>(QLatin1String(modeButton)), Qt::LeftButton);
        ASSERT_EQ(dialog->viewMode(), mode);
        // The folder is set after the mode switch; waitForEntry then waits for the model to list
        // it.
        dialog->setDirectory(folder.path());
        waitForEntry(QStringLiteral("Projects"));
    }

    // The view of the folder that shows: a list or, in the detail mode, a tree.
    QAbstractItemView* list() const {
        // The dialog holds both views, and only the one for the current mode is visible.
        auto* listView = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        return listView->isVisible() ? listView : dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    }
    QLineEdit* nameField() const { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QPushButton* openButton() const {
        return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
    }
    QModelIndex entry(const QString& name) const {
        const QAbstractItemModel* model = list()->model();
        // A linear search of the rows under the view's root, matching the display text of column 0
        // exactly. It returns an invalid index while the name is not listed.
        for (int row = 0; row < model->rowCount(list()->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list()->rootIndex());
            if (index.data().toString() == name)
                return index;
        }
        return {};
    }
    // The panel's model fills in the background.
    void waitForEntry(const QString& name) const {
        // Polls for up to 10 seconds and prints the missing name on failure.
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry(name).isValid(); }, 10000)) << name.toStdString();
        // Scrolled into view so that visualRect gives a point inside the viewport for the clicks
        // that follow.
        list()->scrollTo(entry(name));
    }
    QPoint centreOf(const QString& name) const { return list()->visualRect(entry(name)).center(); }
    void select(const QString& name) const {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(name));
    }
    // What the window system sends for a double click: a click, then a double
    // click in place of the second press, then its release.
    void enter(const QString& name) const {
        const QPoint at = centreOf(name);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
    }
    void type(const QString& text) const {
        nameField()->setFocus();
        // Selecting all first makes the typed text replace any name a previous selection put in
        // the field.
        nameField()->selectAll();
        QTest::keyClicks(nameField(), text);
    }
    void pressOpen() const {
        // A disabled Open button fails here, instead of as a click that silently does nothing.
        ASSERT_TRUE(openButton()->isEnabled());
        QTest::mouseClick(openButton(), Qt::LeftButton);
    }
    // Opens the panel, lets `drive` pick, presses Open and expects `chosen`
    // as the one answer, with the panel gone.
    void chooseThrough(const std::string& what, const std::function<void()>& drive, const QString& chosen) {
        // Cleared so that each case's expectation counts only its own answer.
        answers.clear();
        open();
        drive();
        pressOpen();
        EXPECT_EQ(answers, QList<std::optional<QString>>{chosen}) << what;
        // A panel still visible after Open means the choice did not close it. It is rejected so
        // the next case's lookup finds a fresh panel.
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << what << ": the panel is still open";
            dialog->reject();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Started from a project folder, the panel that `open` shows opens where
    // the user's folders are, with no way Back: not to where the program was
    // started (run alone, as ctest runs each test, the first panel here is the
    // first of the run), nor to where the panel before it was left.
    void expectOpensInTheHomeFolderWithNoWayBack(const std::function<void()>& open) {
        const QString home = QDir::homePath();
        // Documents gives a known entry to wait for in the home folder.
        ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Documents")));
        // The guard restores the working directory on every exit, including an ASSERT that returns
        // early.
        struct StartedElsewhere {
            const QString previous = QDir::currentPath();
            ~StartedElsewhere() { QDir::setCurrent(previous); }
        } startedElsewhere;
        // With the working directory in the test folder, a panel that started there can be told
        // apart from one in the home folder.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        // The second pass checks that the folder where the previous panel was left does not carry
        // over.
        for (const char* step : {"first panel", "after one left in another folder"}) {
            SCOPED_TRACE(step);
            open();
            dialog = window->findChild<QFileDialog*>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            EXPECT_EQ(dialog->directory().absolutePath(), home);
            waitForEntry(QStringLiteral("Documents"));
            const auto* back = dialog->findChild<QToolButton*>(QStringLiteral("backButton"));
            ASSERT_NE(back, nullptr);
            // A disabled Back button means the panel holds no history from before it opened.
            EXPECT_FALSE(back->isEnabled());
            // The user goes to another folder, then cancels.
            dialog->setDirectory(folder.path());
            waitForEntry(QStringLiteral("Projects"));
            // Cancelled while showing the test folder, which is what the second pass must not
            // start in.
            dialog->reject();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QTemporaryDir folder;
    std::unique_ptr<QWidget> window;
    // The kind of panel open() asks for; tests set it before calling open().
    Panels::Choose choose = Panels::Choose::fileOrFolder;
    // The view mode open() switches to: Detail shows the tree view, List the list view.
    QFileDialog::ViewMode mode = QFileDialog::Detail;
    QPointer<QFileDialog> dialog;
    // One entry per callback call, in order.
    QList<std::optional<QString>> answers;
};

TEST_F(ChooseExistingPanelTest, OpensWindowModalWithoutWaitingForTheAnswer) {
    open();
    // Empty right after open(), so chooseExisting returns before the user answers.
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // The non-native dialog is what lets these tests find and click its own widgets.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QPushButton* cancel =
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1);
    // Cancel gives exactly one answer, with no value.
    EXPECT_FALSE(answers[0].has_value());
}

TEST_F(ChooseExistingPanelTest, OpenChoosesASelectedOrTypedFolderOrFile) {
    struct Case {
        const char* name;
        std::function<void()> drive;
        QString chosen;
    };
    const QList<Case> cases = {
        {"a selected folder", [this] { select(QStringLiteral("Projects")); }, path(QStringLiteral("Projects"))},
        {"a folder with a space", [this] { select(QStringLiteral("Other folder")); },
         path(QStringLiteral("Other folder"))},
        {"a selected file", [this] { select(QStringLiteral("notes.txt")); }, path(QStringLiteral("notes.txt"))},
        {"a folder inside the one entered",
         [this] {
             enter(QStringLiteral("Projects"));
             waitForEntry(QStringLiteral("Sub"));
             select(QStringLiteral("Sub"));
         },
         path(QStringLiteral("Projects/Sub"))},
        {"a file inside the one entered",
         [this] {
             enter(QStringLiteral("Projects"));
             waitForEntry(QStringLiteral("inside.txt"));
             select(QStringLiteral("inside.txt"));
         },
         path(QStringLiteral("Projects/inside.txt"))},
        {"a typed folder name", [this] { type(QStringLiteral("Other folder")); }, path(QStringLiteral("Other folder"))},
        {"a typed folder path", [this] { type(path(QStringLiteral("Projects/Sub"))); },
         path(QStringLiteral("Projects/Sub"))},
        {"a typed file path", [this] { type(path(QStringLiteral("Projects/inside.txt"))); },
         path(QStringLiteral("Projects/inside.txt"))},
    };
    // All eight cases in both view modes, sixteen cycles, each on a freshly opened panel.
    for (QFileDialog::ViewMode viewMode : {QFileDialog::Detail, QFileDialog::List}) {
        mode = viewMode;
        for (const Case& c : cases) {
            chooseThrough(std::string(c.name) + (mode == QFileDialog::List ? " (list)" : " (detail)"), c.drive,
                          c.chosen);
        }
    }
}

TEST_F(ChooseExistingPanelTest, TheFolderPanelChoosesAFolderInsideTheOneEntered) {
    choose = Panels::Choose::folder;
    open();
    enter(QStringLiteral("Projects"));
    waitForEntry(QStringLiteral("Sub"));
    // The folder panel must choose the selected subfolder, not the folder that was entered.
    select(QStringLiteral("Sub"));
    pressOpen();
    EXPECT_EQ(answers, QList<std::optional<QString>>{path(QStringLiteral("Projects/Sub"))});
}

// Most of what a user wants to keep lies in hidden folders (~/.cache/…,
// ~/.npm): both panels list them, and one selected, entered or typed as a full
// path is chosen.
TEST_F(ChooseExistingPanelTest, BothPanelsListAndChooseHiddenFolders) {
    struct Case {
        const char* name;
        std::function<void()> drive;
        QString chosen;
        // False for a case that chooses a file; the folder panel skips it.
        bool folderPanelToo = true;
    };
    const QList<Case> cases = {
        {"a selected hidden folder",
         [this] {
             // Hidden entries must be listed, so the test waits for one before clicking it.
             waitForEntry(QStringLiteral(".npm"));
             select(QStringLiteral(".npm"));
         },
         path(QStringLiteral(".npm"))},
        {"a folder inside a hidden one entered",
         [this] {
             waitForEntry(QStringLiteral(".cache"));
             enter(QStringLiteral(".cache"));
             waitForEntry(QStringLiteral("pip"));
             select(QStringLiteral("pip"));
         },
         path(QStringLiteral(".cache/pip"))},
        {"a typed hidden folder path", [this] { type(path(QStringLiteral(".npm"))); }, path(QStringLiteral(".npm"))},
        {"a typed path through a hidden folder", [this] { type(path(QStringLiteral(".cache/pip"))); },
         path(QStringLiteral(".cache/pip"))},
        {"a typed hidden folder path outside the folder shown",
         [this] {
             enter(QStringLiteral("Projects"));
             waitForEntry(QStringLiteral("Sub"));
             // Typed after entering Projects, so the full path leads outside the folder shown.
             type(path(QStringLiteral(".npm")));
         },
         path(QStringLiteral(".npm"))},
        {"a selected hidden file",
         [this] {
             waitForEntry(QStringLiteral(".npmrc"));
             select(QStringLiteral(".npmrc"));
         },
         path(QStringLiteral(".npmrc")), false},
    };
    // Six cases on the item panel and five on the folder panel, eleven cycles in all.
    for (const Panels::Choose panel : {Panels::Choose::fileOrFolder, Panels::Choose::folder}) {
        choose = panel;
        for (const Case& c : cases) {
            if (panel == Panels::Choose::folder && !c.folderPanelToo)
                continue;
            chooseThrough(std::string(c.name) + (panel == Panels::Choose::folder ? " (folder panel)" : " (item panel)"),
                          c.drive, c.chosen);
        }
    }
}

TEST_F(ChooseExistingPanelTest, TheItemPanelOpensInTheHomeFolderWithNoWayBack) {
    // The callback ignores answers; only the start folder and the Back button are checked.
    expectOpensInTheHomeFolderWithNoWayBack(
        [this] { Panels::chooseExisting(window.get(), Panels::Choose::fileOrFolder, [](const auto&) {}); });
}

TEST_F(ChooseExistingPanelTest, TheFolderPanelOpensInTheHomeFolderWithNoWayBack) {
    expectOpensInTheHomeFolderWithNoWayBack(
        [this] { Panels::chooseExisting(window.get(), Panels::Choose::folder, [](const auto&) {}); });
}

TEST_F(ChooseExistingPanelTest, TheSavePanelOpensInTheHomeFolderWithNoWayBack) {
    expectOpensInTheHomeFolderWithNoWayBack([this] {
        // Given a file name and the home path; it is held to the same check as the other two
        // panels.
        Panels::chooseSaveLocation(window.get(), QStringLiteral("report.txt"), QDir::homePath(), [](const auto&) {});
    });
}

TEST_F(ChooseExistingPanelTest, ADoubleClickOrDotDotStillMovesBetweenFolders) {
    open();
    enter(QStringLiteral("Projects"));
    // A double-click on a folder moves into it and gives no answer, and the panel stays open.
    EXPECT_EQ(dialog->directory().absolutePath(), path(QStringLiteral("Projects")));
    waitForEntry(QStringLiteral("inside.txt"));
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    // Typing ".." and pressing Open moves up one folder and does not choose it.
    type(QStringLiteral(".."));
    pressOpen();
    EXPECT_EQ(dialog->directory().absolutePath(), folder.path());
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // Closed by hand, since no choice was made.
    dialog->reject();
}

} // namespace

// Thousands of failure lines once made an alert taller than any screen, its
// OK button out of reach: the alert shows a few, its details hold them all.
TEST(AlertPanel, AnAlertWithThousandsOfLinesInItsDetailsFitsTheScreen) {
    QWidget window;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList lines;
    // 5273 lines, far more than a screen can show at once.
    for (int i = 1; i <= 5273; ++i)
        lines.append(QStringLiteral("Item %1: No such file or directory").arg(i));
    // Only the first ten go in the shown text, and the remaining 5273 − 10 = 5263 are counted in
    // its last line.
    const QString shown = QStringList(lines.mid(0, 10)).join(QLatin1Char('\n')) + QStringLiteral("\n…and 5,263 more.");
    Panels::showAlert(&window, QStringLiteral("Some items could not be deleted"), shown, lines.join(QLatin1Char('\n')));
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_EQ(box->detailedText(), lines.join(QLatin1Char('\n')));
    // availableGeometry leaves out the screen areas the window system reserves.
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry()))
        << testing::PrintToString(box->frameGeometry()) << " in " << testing::PrintToString(screen);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    // The OK button's rectangle, mapped to global coordinates, must also lie on screen, so the
    // user can reach it.
    EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    // Closes the alert before the window goes out of scope.
    box->accept();
}
