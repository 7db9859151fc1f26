// The Large & Old Files, Apps, Builders and History screens inside the main
// window: what their clicks do once the window's own refresh rebuilds them.
#include "window_fixture.h"

#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/quick_look_controller.h"
#include "ui/theme/card_view.h"
#include "ui/theme/check_box.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/search_pill_view.h"
#include "ui/theme/top_pinned_clip_view.h"
#include "ui/window/app_row_view.h"
#include "ui/window/apps_screen.h"
#include "ui/window/builders_screen.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/history_screen.h"
#include "ui/window/large_file_row_view.h"
#include "ui/window/large_files_screen.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using testing_support::waitUntil;

namespace {

// Sends a press and a release at the centre. An ASSERT in a void helper returns only from the
// helper, so the calling test goes on.
void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

class ListScreensWindowTest : public WindowTest {
protected:
    // Opens `screen` in the window and returns its view.
    template <typename Screen>
    Screen* go(AppScreen screen) {
        state->navigate(screen);
        settle();
        auto* view = qobject_cast<Screen*>(controller->currentScreenView());
        EXPECT_NE(view, nullptr);
        return view;
    }
    template <typename Row>
    QList<Row*> rows() {
        return controller->currentScreenView()->findChildren<Row*>();
    }
    // A real file of the home, listed as large.
    LargeFileItem largeFile(const QString& name, qint64 bytes) {
        // The file on disk is only 2048 bytes, but the item reports the given bytes. Toasts
        // therefore use the listed sizes: a plus c is 600'000'000 + 800'000'000 = 1'400'000'000.
        const QString path = home.writeFile(QStringLiteral("Downloads/") + name, 2048);
        return LargeFileItem{
            LargeFileItem::stableID(path), name, QStringLiteral("~/Downloads"), path, bytes, QStringLiteral("2 months"),
            QStringLiteral("Video")};
    }
};

TEST_F(ListScreensWindowTest, LargeFilesPickedOnTheScreenGoToTheTrashFromTheBar) {
    open();
    const LargeFileItem a = largeFile("a.iso", 600'000'000), b = largeFile("b.mov", 700'000'000),
                        c = largeFile("c.zip", 800'000'000);
    AppStateTestAccess::setLargeFiles(*state, {a, b, c});
    go<LargeFilesScreen>(AppScreen::largeFiles);
    EXPECT_TRUE(controller->cleanupBar()->isVisible());

    // Each pick rebuilds the list, so rows are looked up again for every click and old ones are
    // flushed before the next.
    for (int index : {0, 2}) {
        click(rows<LargeFileRowView>()[index]->checkBox());
        settle();
        flushDeletes();
    }
    ASSERT_EQ(rows<LargeFileRowView>().size(), 3);
    EXPECT_TRUE(rows<LargeFileRowView>()[0]->checkBox()->isChecked());
    EXPECT_FALSE(rows<LargeFileRowView>()[1]->checkBox()->isChecked());
    EXPECT_TRUE(rows<LargeFileRowView>()[2]->checkBox()->isChecked());
    // The bar counts the two picks, rows 0 and 2.
    EXPECT_EQ(controller->cleanupBar()->caption()->text(), "2 selected");

    spy.clear();
    click(controller->cleanupBar()->button());
    ASSERT_TRUE(waitUntil([this] { return !spy.toasts().isEmpty(); }, 20000));
    EXPECT_EQ(spy.toasts(), QStringList({"Moved " + AppFormat::bytes(1'400'000'000) + " to the Trash."}));
    settle();
    flushDeletes();
    ASSERT_EQ(rows<LargeFileRowView>().size(), 1);
    EXPECT_EQ(rows<LargeFileRowView>()[0]->file().name, "b.mov");
    EXPECT_FALSE(QFileInfo::exists(a.fullPath));
    EXPECT_TRUE(QFileInfo::exists(b.fullPath));
    EXPECT_FALSE(QFileInfo::exists(c.fullPath));

    // A pick whose file is gone meanwhile says so.
    QFile::remove(b.fullPath);
    click(rows<LargeFileRowView>()[0]->checkBox());
    settle();
    spy.clear();
    click(controller->cleanupBar()->button());
    ASSERT_TRUE(waitUntil([this] { return !spy.toasts().isEmpty(); }, 20000));
    EXPECT_EQ(spy.toasts(), QStringList({"Those files are no longer on disk."}));
}

TEST_F(ListScreensWindowTest, QuickLookOpensTheCardForThatFile) {
    open();
    const LargeFileItem a = largeFile("a.iso", 600'000'000), b = largeFile("b.mov", 700'000'000);
    AppStateTestAccess::setLargeFiles(*state, {a, b});
    go<LargeFilesScreen>(AppScreen::largeFiles);
    click(rows<LargeFileRowView>()[1]->quickLookButton());
    settle();
    auto* card = qobject_cast<QuickLookController*>(controller->sheetPresenter()->current());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->file().id, b.id);
    EXPECT_EQ(card->nameLabel()->text(), "b.mov");
}

TEST_F(ListScreensWindowTest, ABuilderCardOpensCleanFilteredToBuilders) {
    // Only the safe developer finding gives a builder card; the Chrome finding adds none, as the
    // single-card check shows.
    CacheItem npm = finding("npm", 2'000'000, CacheSafety::safe, CacheCategory::developer);
    npm.id = QUuid::createUuid();
    world->findings = {npm, finding("Chrome", 3'000'000)};
    open();
    go<BuildersScreen>(AppScreen::builders);
    const auto cards = controller->currentScreenView()->findChildren<CardView*>();
    ASSERT_EQ(cards.size(), 1);
    click(cards[0]);
    settle();
    EXPECT_EQ(controller->shownScreen(), AppScreen::clean);
    EXPECT_EQ(state->filterGroup(), CleanGroup::builders);
}

TEST_F(ListScreensWindowTest, HistoryRestoresAnEntryAndDropsItsCard) {
    open();
    const QString path = home.writeFile("caches/tool/data.bin", 4'000);
    const TrashOutcome moved = world->moveToTrash(path);
    ASSERT_TRUE(moved.trashPath.has_value());
    state->recordCleanupHistory({TrashRecord{path, *moved.trashPath, 4'000, "data.bin"}}, {"data.bin"}, 4'000);
    go<HistoryScreen>(AppScreen::history);
    const auto cards = controller->currentScreenView()->findChildren<CardView*>();
    ASSERT_EQ(cards.size(), 1);
    PillButton* restore = nullptr;
    // Ends with the card's last PillButton, the only one the click needs.
    for (PillButton* button : cards[0]->findChildren<PillButton*>())
        restore = button;
    spy.clear();
    click(restore);
    ASSERT_TRUE(waitUntil([this] { return state->history().isEmpty(); }));
    settle();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(spy.toasts().value(0), "Restored to the original locations · 4 KB.");
    EXPECT_TRUE(controller->currentScreenView()->findChildren<CardView*>().isEmpty());
}

TEST_F(ListScreensWindowTest, AnUninstallIsConfirmedOnTheWindowAndReported) {
    open();
    const QString bundle = home.makeDir("Applications/Editor.app");
    AppStateTestAccess::setApps(
        *state, {AppLeftover{LargeFileItem::stableID(bundle), "Editor", 300'000'000, 0, "today", bundle}});
    go<AppsScreen>(AppScreen::apps);
    // panelAnswer is the reply given to the confirmation, and panelRequests records what was
    // asked.
    panelAnswer = QStringLiteral("yes");
    click(rows<AppRowView>()[0]->uninstallButton());
    ASSERT_EQ(panelRequests.size(), 1);
    EXPECT_EQ(panelRequests[0].text, "Uninstall Editor?");
    settle();
    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_EQ(spy.toasts().value(0), "Editor moved to the Trash.");
    // After the uninstall, the row is gone and History holds an entry summarised as the app "and
    // leftovers".
    EXPECT_TRUE(rows<AppRowView>().isEmpty());
    EXPECT_EQ(state->history().value(0).summary, "Editor and leftovers");
}

// The Clean list follows each key at once; the others at the window's refresh.
TEST_F(ListScreensWindowTest, TypingASearchStartsTheShownListAtItsTop) {
    open();
    QList<LargeFileItem> files;
    QList<CacheItem> findings;
    // 40 files and 40 findings with falling sizes, both matching "file-", so each list scrolls.
    for (int i = 0; i < 40; ++i) {
        const QString path = QStringLiteral("/nowhere/file-%1.iso").arg(i);
        files << LargeFileItem{
            LargeFileItem::stableID(path), QStringLiteral("file-%1.iso").arg(i), "/nowhere", path, 600'000'000 - i,
            QStringLiteral("2 months"),    QStringLiteral("Disk image")};
        findings << finding(QStringLiteral("file-%1").arg(i), 600'000'000 - i);
    }
    AppStateTestAccess::setLargeFiles(*state, files);
    AppStateTestAccess::setItems(*state, findings);
    QLineEdit* field = controller->searchPill()->field();
    for (AppScreen screen : {AppScreen::largeFiles, AppScreen::clean}) {
        SCOPED_TRACE(rawValue(screen).toStdString());
        // Both the field and the state's search are cleared, so each screen starts from the full
        // list.
        field->clear();
        state->setSearch({});
        state->navigate(screen);
        settle();
        QScrollBar* bar = controller->currentScreenView()->searchedList()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        // The list is scrolled to its end before typing; after "file-1" it must be back at 0.
        bar->setValue(bar->maximum());
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("file-1"));
        settle();
        EXPECT_EQ(bar->value(), 0);
    }
}

} // namespace
