/*
 * Tests LargeFilesScreen on its own in a ScreenHost: the threshold caption, the empty states, the
 * rows, picks, scroll offsets, quick look and hover. Files come either from
 * AppStateTestAccess::setLargeFiles or from a scan the screen starts when it is created on an
 * empty list. The screen changes only at refreshFromState() or settle(), so tests call these
 * before reading widgets. Rows are made only around the viewport inside a LazyGrid, so tests find
 * them with findChildren and work out each row's index as y divided by the row step.
 */
#include "ui/window/large_files_screen.h"

#include "ui/screen_host.h"
#include "ui/theme/check_box.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"
#include "ui/window/large_file_row_view.h"
#include "ui/window/lazy_grid.h"
#include "ui/window/screen_scroll_view.h"

#include <QEnterEvent>
#include <QPointer>
#include <QSemaphore>

#include <memory>

using namespace screen_testing;

namespace {

// folder.mid(1) drops the leading "~". For "big.iso", the default "~/Downloads" gives homePath +
// "/Downloads/big.iso". The id comes from stableID(fullPath), so the same name and folder give the
// same id on every call; later tests rebuild manyFiles(n) just to read an id.
LargeFileItem largeFile(const QString& name, qint64 bytes, const QString& folder = QStringLiteral("~/Downloads")) {
    const QString fullPath = QDir::homePath() + folder.mid(1) + QLatin1Char('/') + name;
    return LargeFileItem{LargeFileItem::stableID(fullPath), name, folder, fullPath, bytes, QStringLiteral("3 months"),
                         QStringLiteral("Disk image")};
}

// Sizes of 600'000'000 + i keep every file distinct and above the 500 MB default threshold.
QList<LargeFileItem> manyFiles(int count) {
    QList<LargeFileItem> files;
    for (int i = 0; i < count; ++i)
        files << largeFile(QStringLiteral("file-%1.iso").arg(i), 600'000'000 + i);
    return files;
}

class LargeFilesScreenTest : public AppStateTest {
protected:
    LargeFilesScreen* open() { return host.show(new LargeFilesScreen(*state)); }
    static QList<LargeFileRowView*> rows(QWidget* screen) { return screen->findChildren<LargeFileRowView*>(); }

    ScreenHost host;
};

// Thresholds below 50 are shown as 50: 20 gives "50 MB", while 500 is shown as is. The same clamp
// applies when largeFileMinMB is set to 20 in the settings.
TEST_F(LargeFilesScreenTest, CaptionNamesTheThresholdOfAtLeast50MB) {
    EXPECT_EQ(LargeFilesScreen::caption(20), "Larger than 50 MB. Change this in Settings, Scanning.");
    EXPECT_EQ(LargeFilesScreen::caption(500), "Larger than 500 MB. Change this in Settings, Scanning.");
    make();
    AppStateTestAccess::setLargeFiles(*state, {largeFile("a.iso", 600'000'000)});
    SettingsStore::update([](AppSettings& s) { s.largeFileMinMB = 20; });
    EXPECT_EQ(visibleTexts(open()).first(), "Larger than 50 MB. Change this in Settings, Scanning.");
}

TEST_F(LargeFilesScreenTest, EmptyStatesSayWhyTheListIsEmpty) {
    struct Case {
        bool scanning;
        bool filesLoaded;
        QString search;
        QString title, subtitle;
    };
    // Scanning gives "Scanning…". Idle with no files gives "Looking for large files…". Files with
    // a search that matches none gives "Nothing here" with a rescan hint.
    const QList<Case> cases = {
        {true, false, {}, "Scanning…", "Large files appear here when the scan finishes."},
        {false, false, {}, "Looking for large files…", "Large files appear here when the scan finishes."},
        {false, true, "no such name", "Nothing here", "No large files match. Try Rescan."},
    };
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        AppStateTestAccess::setScanning(*state, c.scanning);
        AppStateTestAccess::setLargeFiles(*state, c.filesLoaded ? manyFiles(2) : QList<LargeFileItem>{});
        state->setSearch(c.search);
        auto* screen = new LargeFilesScreen(*state);
        host.show(screen);
        const QStringList texts = visibleTexts(screen);
        EXPECT_TRUE(rows(screen).isEmpty());
        EXPECT_TRUE(texts.contains(c.title)) << texts.join(" / ").toStdString();
        EXPECT_TRUE(texts.contains(c.subtitle));
        // Each case gets a fresh screen, deleted here before the next one.
        delete screen;
        AppStateTestAccess::setScanning(*state, false);
        // A screen created on an empty list starts a look, so the loop waits for it to end before
        // setting up the next case.
        testing_support::waitUntil([this] { return !state->isScanningLargeFiles(); });
    }
}

// Each look is held until the test lets it end with nothing.
TEST_F(LargeFilesScreenTest, ALookThatFindsNothingSaysSoAndALookAgainSaysItIsLooking) {
    auto looks = std::make_shared<QSemaphore>();
    // Each look blocks for up to 20 s on the semaphore and then finds nothing.
    services.scanLargeFiles = [looks](qint64, const QString&, std::stop_token) {
        looks->tryAcquire(1, 20000);
        return QList<LargeFileItem>{};
    };
    make();
    const QString caption = "Larger than 500 MB. Change this in Settings, Scanning.";
    const QStringList looking = {caption, "Looking for large files…",
                                 "Large files appear here when the scan finishes."};
    const QStringList nothing = {caption, "Nothing here", "No large files found."};
    // One release lets one look end; the wait then covers the state's own bookkeeping.
    const auto lookEnds = [&] {
        looks->release();
        ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanningLargeFiles(); }));
    };

    auto screen = std::unique_ptr<LargeFilesScreen>(open());
    EXPECT_EQ(visibleTexts(screen.get()), looking);
    lookEnds();
    screen->refreshFromState();
    settle();
    // A finished look with nothing found says "No large files found.", unlike the search case's
    // "No large files match."
    EXPECT_EQ(visibleTexts(screen.get()), nothing);

    // Opened again, the empty list is looked for again, and the screen says so.
    screen.reset(open());
    EXPECT_EQ(visibleTexts(screen.get()), looking);
    lookEnds();
    screen->refreshFromState();
    settle();
    EXPECT_EQ(visibleTexts(screen.get()), nothing);

    // A scan in progress takes precedence, and "Scanning…" replaces the nothing state at the next
    // refresh.
    AppStateTestAccess::setScanning(*state, true);
    screen->refreshFromState();
    settle();
    EXPECT_EQ(visibleTexts(screen.get()),
              QStringList({caption, "Scanning…", "Large files appear here when the scan finishes."}));
    AppStateTestAccess::setScanning(*state, false);
}

TEST_F(LargeFilesScreenTest, LoadsTheListWhenCreatedAndShowsItAtTheNextRefresh) {
    world->largeFiles = {largeFile("big.iso", 900'000'000), largeFile("bigger.mov", 2'000'000'000)};
    make();
    LargeFilesScreen* screen = open();
    // Creating the screen starts one scan at once, but rows appear only after the state holds the
    // result and refreshFromState runs.
    EXPECT_EQ(world->largeFileScans, 1);
    EXPECT_TRUE(visibleTexts(screen).contains("Looking for large files…"));
    ASSERT_TRUE(testing_support::waitUntil([this] { return state->largeFiles().size() == 2; }));
    screen->refreshFromState();
    settle();
    const auto shown = rows(screen);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->file().name, "big.iso");
    const QStringList texts = visibleTexts(shown[1]);
    EXPECT_TRUE(texts.contains("bigger.mov"));
    // The "3 months" age becomes "Last opened 3 months ago" followed by the folder. 2'000'000'000
    // bytes is shown as "2 GB".
    EXPECT_TRUE(texts.contains("Last opened 3 months ago · ~/Downloads"));
    EXPECT_TRUE(texts.contains("2 GB"));
    EXPECT_TRUE(texts.contains("Quick Look"));
}

// The check box's own click rebuilds the list, which removes that very row.
TEST_F(LargeFilesScreenTest, APickRebuildsTheListWithTheBoxOnAndTheRowRemovedLater) {
    make();
    AppStateTestAccess::setLargeFiles(*state, manyFiles(3));
    LargeFilesScreen* screen = open();
    EagerRefresh eager(screen);
    QPointer<LargeFileRowView> row = rows(screen)[1];
    const QUuid id = row->file().id;

    click(row->checkBox());
    // The selection changes during the click itself, while the clicked row stays alive until
    // settle() deletes it.
    EXPECT_TRUE(state->largeFileSelection().contains(id));
    EXPECT_FALSE(row.isNull()) << "deleted inside its own click";
    settle();
    EXPECT_TRUE(row.isNull());
    const auto rebuilt = rows(screen);
    ASSERT_EQ(rebuilt.size(), 3);
    // The rebuilt row at the same index shows the box on, and its neighbours stay off.
    EXPECT_TRUE(rebuilt[1]->checkBox()->isChecked());
    EXPECT_FALSE(rebuilt[0]->checkBox()->isChecked());

    // A second click on the rebuilt box takes the file out of the selection again.
    click(rebuilt[1]->checkBox());
    settle();
    EXPECT_FALSE(state->largeFileSelection().contains(id));
    EXPECT_FALSE(rows(screen)[1]->checkBox()->isChecked());
}

TEST_F(LargeFilesScreenTest, APickNearTheBottomKeepsTheScrollOffsetAndANewSearchStartsAtTheTop) {
    make();
    AppStateTestAccess::setLargeFiles(*state, manyFiles(40));
    LargeFilesScreen* screen = open();
    EagerRefresh eager(screen);
    QScrollBar* bar = screen->scrollView()->verticalScrollBar();
    // 40 rows must scroll by more than 1000 px for the offset checks to mean something.
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(bar->maximum());
    const int bottom = bar->value();

    LargeFileRowView* last = rows(screen).last();
    // The last row must be made and on screen, or there would be no box to click.
    ASSERT_TRUE(last->visibleRegion().boundingRect().height() > 0) << "the last row is on screen";
    click(last->checkBox());
    settle();
    EXPECT_TRUE(state->largeFileSelection().contains(manyFiles(40).last().id));
    EXPECT_EQ(bar->value(), bottom);
    EXPECT_TRUE(rows(screen).last()->checkBox()->isChecked());

    // Content that shrinks below the offset clamps it to the new end, not the top.
    AppStateTestAccess::setLargeFiles(*state, manyFiles(30));
    screen->refreshFromState();
    settle();
    ASSERT_EQ(screen->findChild<LazyGrid*>()->count(), 30);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A new search shows its first matches: file-1, then file-10 and on.
    state->setSearch("file-1");
    settle();
    ASSERT_EQ(rows(screen).size(), 11);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(bar->maximum());
    state->setSearch("file-");
    settle();
    EXPECT_EQ(bar->value(), 0);
}

// Rows are made around what is on screen only, so a rebuild of thousands costs
// what a screenful does; scrolling makes the rest, in list order.
TEST_F(LargeFilesScreenTest, ALongListMakesTheRowsAroundTheScreenAndScrollingMakesTheRest) {
    make();
    AppStateTestAccess::setLargeFiles(*state, manyFiles(2000));
    LargeFilesScreen* screen = open();
    const QList<LargeFileItem> files = state->visibleLargeFiles();
    QScrollBar* bar = screen->scrollView()->verticalScrollBar();
    // One row plus 4 px of spacing, so index = y / step. For example, a row at y = 3 * step is
    // index 3.
    const int step = LargeFileRowView::kHeight + 4;
    auto expectShownRows = [&] {
        auto* grid = screen->findChild<LazyGrid*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->count(), 2000);
        const QList<LargeFileRowView*> made = rows(screen);
        // Fewer than 100 of the 2000 rows may exist at any offset.
        EXPECT_LT(made.size(), 100);
        int last = -1;
        for (LargeFileRowView* row : made) {
            const int index = row->y() / step;
            SCOPED_TRACE(index);
            EXPECT_EQ(row->geometry(), QRect(0, index * step, grid->width(), LargeFileRowView::kHeight));
            EXPECT_EQ(row->file().id, files[index].id);
            EXPECT_GT(index, last) << "children in list order";
            last = index;
        }
        QWidget* viewport = screen->scrollView()->viewport();
        // The viewport's top edge in grid coordinates. It is negative when the grid starts below
        // the viewport's top, hence max(0, top). Every step from there to the viewport's bottom
        // edge must have a cell.
        const int top = grid->mapFrom(viewport, QPoint(0, 0)).y();
        for (int y = std::max(0, top); y < top + viewport->height(); y += step)
            EXPECT_NE(grid->cell(y / step), nullptr) << "a row on screen at " << y;
    };
    expectShownRows();
    bar->setValue(bar->maximum() / 2);
    settle();
    expectShownRows();
    bar->setValue(0);
    settle();
    expectShownRows();
}

TEST_F(LargeFilesScreenTest, QuickLookAsksForThatFilesCard) {
    make();
    AppStateTestAccess::setLargeFiles(*state, manyFiles(3));
    LargeFilesScreen* screen = open();
    spy.clear();
    click(rows(screen)[2]->quickLookButton());
    // Quick look only posts one quickLook notification carrying the file's id string, and no
    // stateChanged.
    const auto posts = spy.payloads(Notifications::quickLook);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(QUuid::fromString(posts[0].value(Notifications::idKey).toString()), manyFiles(3)[2].id);
    EXPECT_EQ(spy.count(Notifications::stateChanged), 0);
}

TEST_F(LargeFilesScreenTest, HoverHighlightsARowAndLeavingClearsIt) {
    make();
    AppStateTestAccess::setLargeFiles(*state, manyFiles(2));
    LargeFileRowView* row = rows(open())[0];
    EXPECT_FALSE(row->layerBackground().isValid());
    const QPointF at(20, 20);
    // Hover is driven by sending a QEnterEvent directly, with the point given in row, window and
    // global coordinates.
    QEnterEvent enter(at, row->mapTo(row->window(), at), row->mapToGlobal(at));
    QApplication::sendEvent(row, &enter);
    // Hovering sets the contentAlt colour as resolved for this row; leaving clears it to an
    // invalid colour.
    EXPECT_EQ(row->layerBackground(), Theme::Colors::contentAlt().resolve(row));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(row->layerBackground().isValid());
}

TEST_F(LargeFilesScreenTest, ARefreshThatChangesNothingShownKeepsEveryRow) {
    make();
    AppStateTestAccess::setLargeFiles(*state, manyFiles(2));
    LargeFilesScreen* screen = open();
    const auto before = rows(screen);
    // selectSafeOnly changes state that this screen does not show, so the refresh must keep the
    // very same row widgets rather than rebuild them.
    state->selectSafeOnly(); // not shown here
    screen->refreshFromState();
    settle();
    EXPECT_EQ(rows(screen), before);
}

} // namespace
