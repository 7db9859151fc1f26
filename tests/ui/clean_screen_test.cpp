/*
 * Tests the Clean screen on its own, built over an AppState whose findings are set directly
 * through the test access helpers. The ScreenTest fixture provides the state, a notification spy,
 * a temporary home, clicks and cleanup of removed views. Each test sets findings, filter, search
 * or picks, then calls reload() or refreshFromState(), or clicks a child view, and reads back the
 * list views, the check boxes, the banners, the filter chips, the inspector and the scroll offset.
 * The cases cover how picking differs from inspecting, group headers and empty-list texts, the
 * size-bar scale, the ask-first banner, Never touch, Reveal's fallback and where the list's scroll
 * position ends up.
 */
#include "engine/time_machine_probe.h"
#include "platform/ui/text_label.h"
#include "platform/workspace.h"
#include "screen_fixture.h"
#include "ui/theme/check_box.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/pill_label.h"
#include "ui/theme/progress_track.h"
#include "ui/theme/text_button.h"
#include "ui/theme/top_pinned_clip_view.h"
#include "ui/window/clean_filter_pill.h"
#include "ui/window/clean_row_view.h"
#include "ui/window/clean_screen.h"
#include "ui/window/inspector_view.h"
#include "ui/window/screen_factory.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QScrollBar>

#include <cmath>

namespace {

const qint64 kMB = 1'000'000;
const qint64 kGB = 1'000'000'000;

// The four findings cover both groups. Chrome (browser) and Temporary files (macos) are listed
// under EVERYDAY, and npm cache (developer) and Ollama models (optionalLarge) under BUILDERS, as
// the header cases below show.
class CleanScreenTest : public ScreenTest {
protected:
    // Two everyday findings, one of them ask-first, and two builders findings.
    void SetUp() override {
        ScreenTest::SetUp();
        chrome = finding("Chrome", 300 * kMB, CacheSafety::safe, CacheCategory::browser);
        temp = finding("Temporary files", 40 * kMB, CacheSafety::askFirst, CacheCategory::macos);
        npm = finding("npm cache", 900 * kMB, CacheSafety::safe, CacheCategory::developer);
        ollama = finding("Ollama models", 4 * kGB, CacheSafety::askFirst, CacheCategory::optionalLarge);
        chrome.willComeBack = "Rebuilt as you browse.";
        chrome.detail = "Browser cache.";
    }

    // The items are set after make() and before the screen is built, so the screen's first layout
    // already sees them.
    CleanScreen* makeScreen(QList<CacheItem> items) {
        make();
        AppStateTestAccess::setItems(*state, std::move(items));
        return show(new CleanScreen(*state));
    }

    // Headers, empty-state texts and row names, top to bottom.
    static QStringList listTexts(const CleanScreen* screen) {
        QStringList texts;
        for (QWidget* view : screen->listViews()) {
            if (auto* row = qobject_cast<CleanRowView*>(view))
                texts << row->nameLabel()->text();
            else if (auto* label = qobject_cast<TextLabel*>(view))
                texts << label->text();
        }
        return texts;
    }

    static CleanRowView* row(const CleanScreen* screen, const QString& name) {
        for (QWidget* view : screen->listViews())
            if (auto* row = qobject_cast<CleanRowView*>(view); row && row->nameLabel()->text() == name)
                return row;
        return nullptr;
    }

    CacheItem chrome, temp, npm, ollama;
};

TEST_F(CleanScreenTest, TheFactoryMakesIt) {
    make();
    std::unique_ptr<ScreenView> view(ScreenFactory::view(AppScreen::clean, *state));
    EXPECT_NE(qobject_cast<CleanScreen*>(view.get()), nullptr);
}

TEST_F(CleanScreenTest, TheCheckBoxPicksTheMarginDoesNothingAndTheRestInspects) {
    CleanScreen* screen = makeScreen({chrome, npm});
    // With nothing yet inspected, the screen inspects the first visible finding.
    ASSERT_EQ(state->selectedItem()->id, chrome.id); // the first visible finding

    // The check box: picks, and inspects what it picked.
    QPointer<CleanRowView> clicked = row(screen, "npm cache");
    ASSERT_TRUE(clicked);
    // Ticking the box both picks npm cache and moves the inspector to it.
    click(clicked->check(), clicked->check()->rect().center());
    EXPECT_EQ(state->selected(), QSet<QUuid>{npm.id});
    EXPECT_EQ(state->selectedItemID(), npm.id);
    // The row was rebuilt within its own click: out of the list at once, deleted afterwards.
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(clicked->isVisible());
    EXPECT_FALSE(screen->isAncestorOf(clicked));
    deleteRemovedViews();
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(row(screen, "npm cache")->check()->isChecked());
    // npm cache, picked and inspected, is drawn with a border, and Chrome, which is neither, is
    // not.
    EXPECT_TRUE(row(screen, "npm cache")->borderWidth() > 0);
    EXPECT_EQ(row(screen, "Chrome")->borderWidth(), 0);

    // 5 points right of the check box, and 6 points above it: nothing.
    state->selectItem(chrome.id);
    screen->reload();
    CleanRowView* npmRow = row(screen, "npm cache");
    const QRect box = npmRow->check()->geometry();
    // Points 5 to the right of the box, 6 above it, and 6 to the left and 6 above all fall in a
    // dead margin around the check box: neither the picks nor the inspected finding change.
    for (const QPoint at : {QPoint(box.right() + 1 + 5, box.center().y()), QPoint(box.center().x(), box.top() - 6),
                            QPoint(box.left() - 6, box.top() - 6)}) {
        click(npmRow, at);
        EXPECT_EQ(state->selected(), QSet<QUuid>{npm.id}) << at.x() << "," << at.y();
        EXPECT_EQ(state->selectedItemID(), chrome.id) << at.x() << "," << at.y();
    }

    // Just outside the margin, on the name, on the size: inspects, picks untouched.
    for (const QPoint at : {QPoint(box.right() + 1 + 7, box.center().y()), npmRow->nameLabel()->geometry().center(),
                            npmRow->sizeLabel()->geometry().center()}) {
        state->selectItem(chrome.id);
        screen->reload();
        npmRow = row(screen, "npm cache");
        click(npmRow, at);
        EXPECT_EQ(state->selectedItemID(), npm.id) << at.x() << "," << at.y();
        EXPECT_EQ(state->selected(), QSet<QUuid>{npm.id});
        deleteRemovedViews();
    }

    // Unticking keeps the finding inspected.
    npmRow = row(screen, "npm cache");
    // Unticking empties the picks but leaves npm cache in the inspector.
    click(npmRow->check(), npmRow->check()->rect().center());
    EXPECT_TRUE(state->selected().isEmpty());
    EXPECT_EQ(state->selectedItemID(), npm.id);
    EXPECT_FALSE(row(screen, "npm cache")->check()->isChecked());
    EXPECT_EQ(screen->inspector()->item()->id, npm.id);
}

TEST_F(CleanScreenTest, GroupsHaveHeadersOnlyWhenTheyHaveRowsAndEmptyListsSayWhy) {
    struct Case {
        const char* what;
        QList<CacheItem> items;
        bool scanning;
        std::optional<CleanGroup> filter;
        QString search;
        QStringList expected;
    };
    // Within each group in these cases the larger finding comes first, as in Ollama models (4 GB)
    // before npm cache (900 MB). A group with no visible rows gets no header. An empty list reads
    // "Scanning…" while a scan runs, even when a filter is what hides the rows, and otherwise
    // reads "No items match.". The upper-case search text still finds Chrome through its path.
    const QList<Case> cases = {
        {"everything",
         {npm, chrome, ollama, temp},
         false,
         {},
         {},
         {"EVERYDAY", "Chrome", "Temporary files", "BUILDERS", "Ollama models", "npm cache"}},
        {"builders only",
         {npm, chrome, ollama, temp},
         false,
         CleanGroup::builders,
         {},
         {"BUILDERS", "Ollama models", "npm cache"}},
        {"everyday only", {npm, chrome}, false, CleanGroup::everyday, {}, {"EVERYDAY", "Chrome"}},
        {"a search matching the path", {npm, chrome}, false, {}, "/NOWHERE/CHR", {"EVERYDAY", "Chrome"}},
        {"a search hiding everything", {npm, chrome}, false, {}, "zzz", {"No items match."}},
        {"nothing found, idle", {}, false, {}, {}, {"No items match."}},
        {"nothing found yet, scanning", {}, true, {}, {}, {"Scanning…"}},
        {"a filter hiding everything while scanning", {chrome}, true, CleanGroup::builders, {}, {"Scanning…"}},
    };
    make();
    CleanScreen* screen = show(new CleanScreen(*state));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppStateTestAccess::setItems(*state, c.items);
        AppStateTestAccess::setScanning(*state, c.scanning);
        state->setFilter(c.filter);
        state->setSearch(c.search);
        screen->refreshFromState();
        EXPECT_EQ(listTexts(screen), c.expected);
    }
    // Leaves the state not scanning once the cases are done.
    AppStateTestAccess::setScanning(*state, false);
}

TEST_F(CleanScreenTest, TheSizeBarIsALogShareOfTheLargestFindingNeverBelowATenth) {
    struct Case {
        qint64 bytes;
        qint64 maxBytes;
        double progress;
    };
    // The expected values fit log10(bytes)/log10(maxBytes) with a floor of 0.12. For example, 1 MB
    // of 10 GB gives 6/10 = 0.6, and 1000 bytes of 1 MB gives 3/6 = 0.5. One byte gives log 0 and
    // is raised to 0.12. Zero bytes, and a largest finding of 1 byte (0/0), also give 0.12.
    for (const Case& c : {Case{10 * kGB, 10 * kGB, 1.0}, Case{kMB, 10 * kGB, 0.6}, Case{1, 10 * kGB, 0.12},
                          Case{0, 10 * kGB, 0.12}, Case{1, 1, 0.12}, Case{0, 1, 0.12}, Case{1000, kMB, 0.5}}) {
        EXPECT_NEAR(CleanRowView::sizeBarProgress(c.bytes, c.maxBytes), c.progress, 1e-9)
            << c.bytes << " of " << c.maxBytes;
    }

    // The scale is the largest of all findings, whatever the filter shows.
    CleanScreen* screen =
        makeScreen({finding("Huge", 10 * kGB), finding("Small", kMB, CacheSafety::safe, CacheCategory::developer)});
    // Only Small is shown under the builders filter, yet its bar is still scaled against the
    // hidden 10 GB finding: 0.6 rather than 1.0.
    state->setFilter(CleanGroup::builders);
    screen->reload();
    ASSERT_NE(row(screen, "Small"), nullptr);
    EXPECT_NEAR(row(screen, "Small")->sizeBar()->progress(), 0.6, 1e-9);
    EXPECT_TRUE(row(screen, "Small")->sizeBar()->usesGradient());

    // A largest finding of one byte must not divide by log 1 = 0 into a bad value; both bars show
    // the floor.
    AppStateTestAccess::setItems(*state, {finding("Empty", 0), finding("One byte", 1)});
    state->setFilter(std::nullopt);
    screen->reload();
    EXPECT_NEAR(row(screen, "Empty")->sizeBar()->progress(), 0.12, 1e-9);
    EXPECT_NEAR(row(screen, "One byte")->sizeBar()->progress(), 0.12, 1e-9);
}

TEST_F(CleanScreenTest, TheAskFirstBannerShowsOnlyWhileAnAskFirstFindingIsPicked) {
    CleanScreen* screen = makeScreen({chrome, temp, npm});
    // The list's top without any banner, compared below once the banner shows and again after it
    // hides.
    const int listTopWithout = screen->scroll()->y();
    EXPECT_TRUE(screen->bannersHost()->isHidden());
    EXPECT_TRUE(screen->askBanner()->isHidden());

    // A safe pick: still hidden.
    click(row(screen, "Chrome")->check(), {9, 9});
    EXPECT_TRUE(screen->bannersHost()->isHidden());

    // An ask-first pick: shown with the warning; the list moves down below it.
    click(row(screen, "Temporary files")->check(), {9, 9});
    EXPECT_FALSE(screen->bannersHost()->isHidden());
    EXPECT_FALSE(screen->askBanner()->isHidden());
    EXPECT_EQ(screen->askBannerLabel()->text(), TimeMachineProbe::askFirstWarningMessage());
    EXPECT_EQ(screen->askBannerLabel()->maximumLines(), 3);
    EXPECT_GE(screen->askBanner()->height(), 44);
    // The list starts 10 points below the bottom edge of the banner host.
    EXPECT_EQ(screen->scroll()->y(), screen->bannersHost()->geometry().bottom() + 1 + 10);
    EXPECT_GT(screen->scroll()->y(), listTopWithout);

    // Inspecting something else keeps it; the picks decide.
    click(row(screen, "npm cache"), row(screen, "npm cache")->nameLabel()->geometry().center());
    EXPECT_FALSE(screen->bannersHost()->isHidden());

    // Cleared picks hide it, and a hidden banner's text is not worked out again.
    screen->clearPicksButton()->setFocus();
    click(screen->clearPicksButton(), screen->clearPicksButton()->rect().center());
    EXPECT_TRUE(state->selected().isEmpty());
    EXPECT_TRUE(screen->bannersHost()->isHidden());
    EXPECT_EQ(screen->scroll()->y(), listTopWithout);
    // Text planted in the hidden banner survives a reload, which shows the text is only worked out
    // while the banner is shown.
    screen->askBannerLabel()->setText("stale");
    screen->reload();
    EXPECT_EQ(screen->askBannerLabel()->text(), "stale");

    // Select Safe only drops the ask-first pick again.
    state->toggleSelection(temp.id);
    screen->reload();
    EXPECT_FALSE(screen->bannersHost()->isHidden());
    click(screen->selectSafeButton(), screen->selectSafeButton()->rect().center());
    EXPECT_EQ(state->selected(), (QSet<QUuid>{chrome.id, npm.id}));
    EXPECT_TRUE(screen->bannersHost()->isHidden());
}

TEST_F(CleanScreenTest, ChipsSetTheFilterOnThePressAndFollowTheState) {
    CleanScreen* screen = makeScreen({chrome, npm});
    const auto selectedTitles = [&] {
        QStringList titles;
        for (CleanFilterPill* chip : screen->filterChips())
            if (chip->isSelected())
                titles << chip->titleLabel()->text();
        return titles;
    };
    ASSERT_EQ(screen->filterChips().size(), 3);
    EXPECT_EQ(selectedTitles(), QStringList{"All"});
    EXPECT_EQ(screen->filterChips()[2]->objectName(), "clean-filter-builders");
    // A chip is the width of its title in a 12.5-point medium system font, rounded up, plus 28,
    // and is 30 high. For "Everyday" this is ceil(advance) + 28.
    EXPECT_EQ(screen->filterChips()[1]->width(),
              int(std::ceil(QFontMetricsF(Fonts::system(12.5, FontWeight::medium)).horizontalAdvance("Everyday"))) +
                  28);
    EXPECT_EQ(screen->filterChips()[1]->height(), 30);

    // A press alone acts.
    QTest::mousePress(screen->filterChips()[2], Qt::LeftButton, Qt::NoModifier, {10, 10});
    EXPECT_EQ(state->filterGroup(), CleanGroup::builders);
    EXPECT_EQ(selectedTitles(), QStringList{"Builders"});
    EXPECT_EQ(listTexts(screen), (QStringList{"BUILDERS", "npm cache"}));
    QTest::mouseRelease(screen->filterChips()[2], Qt::LeftButton, Qt::NoModifier, {10, 10});

    // The selected chip follows the state, not the last press.
    state->setFilter(CleanGroup::everyday);
    screen->refreshFromState();
    EXPECT_EQ(selectedTitles(), QStringList{"Everyday"});

    // Tag 1 means everyday, 2 builders, and 0 no filter. The unknown tag 7 also clears the filter.
    // Each call sends exactly one DuskmereStateChanged, even for tag 7.
    for (const auto& [tag, group] :
         {std::pair{1, std::optional(CleanGroup::everyday)}, std::pair{2, std::optional(CleanGroup::builders)},
          std::pair{0, std::optional<CleanGroup>()}, std::pair{7, std::optional<CleanGroup>()}}) {
        state->setFilter(CleanGroup::builders);
        spy.clear();
        screen->filterChip(tag);
        EXPECT_EQ(state->filterGroup(), group) << tag;
        EXPECT_EQ(spy.count("DuskmereStateChanged"), 1);
    }
    EXPECT_EQ(selectedTitles(), QStringList{"All"});
}

TEST_F(CleanScreenTest, TheInspectorExplainsTheInspectedFinding) {
    CleanScreen* screen = makeScreen({});
    InspectorView* inspector = screen->inspector();
    // The inspector is 292 wide and fixed to the screen's right edge. With no findings it holds
    // only the placeholder.
    EXPECT_EQ(inspector->width(), 292);
    EXPECT_EQ(inspector->geometry().right(), screen->width() - 1);
    ASSERT_NE(inspector->placeholder(), nullptr);
    EXPECT_EQ(inspector->placeholder()->text(), "Select an item");
    EXPECT_TRUE(inspector->stackViews().isEmpty());

    CacheItem deep = ollama;
    deep.path = "/home/someone/" + QString("a-very-long-folder-name/").repeated(8) + "models";
    deep.detail = QString("Words that go on. ").repeated(12);
    deep.willComeBack = "Models download again, which can be large.";
    AppStateTestAccess::setItems(*state, {deep});
    screen->refreshFromState();
    ASSERT_EQ(inspector->placeholder(), nullptr);
    QStringList texts;
    for (QWidget* view : inspector->stackViews())
        if (auto* label = qobject_cast<TextLabel*>(view))
            texts << label->text();
    // The stack holds the badge first, then title, safety pill, three heading/text pairs, size and
    // path, so the path is at index 10. The size reads "4 GB" for 4 × 10^9 bytes.
    EXPECT_EQ(texts, (QStringList{"Ollama models", "Ask first", "WHAT IT IS", deep.detail, "WILL IT COME BACK?",
                                  deep.willComeBack, "SIZE", "4 GB", "WHERE IT LIVES", deep.path}));
    auto* badge = qobject_cast<IconBadgeView*>(inspector->stackViews().first());
    ASSERT_NE(badge, nullptr);
    // Ollama models (optionalLarge) gets the builders badge at size 40; Chrome, below, gets the
    // clean one.
    EXPECT_EQ(badge->screen(), AppScreen::builders);
    EXPECT_EQ(badge->badgeSize(), 40);
    EXPECT_FALSE(qobject_cast<PillLabel*>(inspector->stackViews()[2])->isSafeStyle());

    // The long texts wrap inside the column.
    const int stackWidth = inspector->width() - 36;
    for (QWidget* view : inspector->stackViews()) {
        EXPECT_GE(view->x(), 18);
        EXPECT_LE(view->geometry().right() + 1, 18 + stackWidth);
    }
    auto* path = qobject_cast<TextLabel*>(inspector->stackViews()[10]);
    EXPECT_GT(path->height(), 3 * QFontMetricsF(path->font()).height());
    // The path wraps over more than three lines. Joining its lines and dropping spaces gives the
    // path back, so the wrap loses no characters.
    EXPECT_EQ(path->visibleLines(path->width()).join("").remove(' '), deep.path);
    EXPECT_EQ(inspector->revealButton()->title(), "Reveal in Finder");
    EXPECT_EQ(inspector->neverButton()->title(), "Never touch");
    EXPECT_TRUE(inspector->revealButton()->compact());
    EXPECT_EQ(inspector->revealButton()->style(), PillButton::Style::ghost);

    AppStateTestAccess::setItems(*state, {chrome});
    screen->refreshFromState();
    badge = qobject_cast<IconBadgeView*>(inspector->stackViews().first());
    EXPECT_EQ(badge->screen(), AppScreen::clean);
    EXPECT_TRUE(qobject_cast<PillLabel*>(inspector->stackViews()[2])->isSafeStyle());

    // Hidden, it keeps its column and the list its width.
    const int listWidth = screen->scroll()->width();
    state->toggleInspector();
    screen->refreshFromState();
    EXPECT_TRUE(inspector->isHidden());
    EXPECT_EQ(screen->scroll()->width(), listWidth);
    state->toggleInspector();
    screen->refreshFromState();
    EXPECT_FALSE(inspector->isHidden());
    // When shown again, the inspector shows Chrome, the only finding now set.
    EXPECT_EQ(inspector->item()->id, chrome.id);
}

// A small screen gives the column less height than a long explanation needs:
// the column scrolls down to its buttons, and only then.
TEST_F(CleanScreenTest, ALowColumnScrollsDownToItsButtons) {
    CacheItem deep = ollama;
    deep.path = "/home/someone/" + QString("a-long-folder-name/").repeated(5) + "models";
    deep.detail = QString("Words that go on. ").repeated(8);
    CleanScreen* screen = makeScreen({deep});
    InspectorView* inspector = screen->inspector();
    QScrollBar* bar = inspector->scroll()->verticalScrollBar();
    const auto inView = [&](QWidget* view) {
        const QRect shown(inspector->scroll()->viewport()->mapTo(inspector, QPoint()),
                          inspector->scroll()->viewport()->size());
        return shown.contains(QRect(view->mapTo(inspector, QPoint()), view->size()));
    };
    // At full height the column does not scroll, and the badge sits at (18, 20) in the inspector.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(inspector->stackViews().first()->mapTo(inspector, QPoint()), QPoint(18, 20));
    EXPECT_TRUE(inView(inspector->neverButton()));

    // At a height of 360 the column scrolls. It starts at the top, with the badge still at (18,
    // 20), and the buttons are only in view once it is scrolled to the end.
    screen->resize(screen->width(), 360);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(inspector->stackViews().first()->mapTo(inspector, QPoint()), QPoint(18, 20));
    EXPECT_FALSE(inView(inspector->neverButton()));
    bar->setValue(bar->maximum());
    EXPECT_TRUE(inView(inspector->revealButton()));
    EXPECT_TRUE(inView(inspector->neverButton()));
    // The texts wrap beside the scroller, never under it.
    for (QWidget* view : inspector->stackViews())
        EXPECT_LE(view->geometry().right(), inspector->scroll()->viewport()->width() - 18);
}

TEST_F(CleanScreenTest, NeverTouchDropsTheFindingAndStoresItsPath) {
    CleanScreen* screen = makeScreen({chrome, npm});
    state->toggleSelection(npm.id);
    screen->reload();
    PillButton* never = screen->inspector()->neverButton();
    // Never touch on npm cache, picked and inspected, stores its path, drops its pick and the
    // finding itself, and posts one toast.
    click(never, never->rect().center());
    EXPECT_EQ(state->settings().protectedPaths, QStringList{npm.path});
    EXPECT_TRUE(state->selected().isEmpty());
    ASSERT_EQ(state->items().size(), 1);
    EXPECT_EQ(state->items().first().id, chrome.id);
    EXPECT_EQ(spy.toasts(), QStringList{"Protected. Duskmere will skip it from now on."});

    screen->refreshFromState();
    deleteRemovedViews();
    // The inspector moves on to the finding that remains.
    EXPECT_EQ(screen->inspector()->item()->id, chrome.id);
    EXPECT_EQ(listTexts(screen), (QStringList{"EVERYDAY", "Chrome"}));

    never = screen->inspector()->neverButton();
    // Protecting Chrome too appends its path after npm's and leaves no findings: the inspector
    // shows its placeholder and the list its empty text.
    click(never, never->rect().center());
    screen->refreshFromState();
    deleteRemovedViews();
    EXPECT_EQ(state->settings().protectedPaths, (QStringList{npm.path, chrome.path}));
    EXPECT_EQ(screen->inspector()->placeholder()->text(), "Select an item");
    EXPECT_EQ(listTexts(screen), QStringList{"No items match."});
}

TEST_F(CleanScreenTest, RevealAsksTheFileManagerAndFallsBackToTheContainingFolder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The fallback is only reached without a file manager on the session bus, so the test is
    // skipped when there is no bus or when FileManager1 is registered or can be activated.
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered("org.freedesktop.FileManager1").value() ||
        bus.interface()->activatableServiceNames().value().contains("org.freedesktop.FileManager1"))
        GTEST_SKIP() << "a file manager serves this bus";
    QList<QUrl> opened;
    Workspace::setFolderOpenerForTesting([&](const QUrl& folder) {
        opened << folder;
        return true;
    });
    CacheItem item = chrome;
    // The finding is a real folder in the temporary home. Reveal opens its parent, Library/Caches,
    // through the test opener, and posts no state change.
    item.path = home.makeDir("Library/Caches/Google Chrome");
    CleanScreen* screen = makeScreen({item});
    PillButton* reveal = screen->inspector()->revealButton();
    click(reveal, reveal->rect().center());
    EXPECT_TRUE(testing_support::waitUntil([&] { return !opened.isEmpty(); }));
    Workspace::setFolderOpenerForTesting({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(home.file("Library/Caches"))});
    EXPECT_EQ(spy.count("DuskmereStateChanged"), 0);
}

TEST_F(CleanScreenTest, ThePlaceInTheListIsKeptWhenARowIsTickedNearTheBottom) {
    QList<CacheItem> many;
    // Thirty findings from 100 MB down to 71 MB, so Cache 29 is the last row.
    for (int i = 0; i < 30; ++i)
        many << finding(QString("Cache %1").arg(i), (100 - i) * kMB);
    CleanScreen* screen = makeScreen(many);
    QScrollBar* bar = screen->scroll()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Rows are made as they come near the visible part of the list.
    EXPECT_EQ(row(screen, "Cache 29"), nullptr);
    bar->setValue(bar->maximum());
    const int place = bar->value();

    // The list leaves the cleanup bar its room below the last row.
    ASSERT_NE(row(screen, "Cache 29"), nullptr);
    const QWidget* last = screen->listViews().last();
    EXPECT_EQ(last, row(screen, "Cache 29"));
    // The list document ends 12 points below the last row. The scroll range adds kListBottomInset
    // beyond that, so the last row can scroll up clear of the cleanup bar.
    EXPECT_EQ(screen->listDoc()->height(), last->mapTo(screen->listDoc(), QPoint(0, last->height())).y() + 12);
    EXPECT_EQ(bar->maximum(),
              screen->listDoc()->height() + CleanScreen::kListBottomInset - screen->scroll()->viewport()->height());
    EXPECT_EQ(screen->scroll()->contentInsets().bottom(), CleanScreen::kListBottomInset);
    EXPECT_EQ(screen->scroll()->scrollerInsets().bottom(), CleanScreen::kListBottomInset);
    // Rows are 18 narrower than the scroll area.
    EXPECT_EQ(last->width(), screen->scroll()->width() - 18);

    CleanRowView* bottom = row(screen, "Cache 29");
    click(bottom->check(), bottom->check()->rect().center());
    deleteRemovedViews();
    EXPECT_TRUE(state->selected().contains(many.last().id));
    // Ticking the bottom row rebuilds it but leaves the scroll offset where it was.
    EXPECT_EQ(bar->value(), place);
}

// Otherwise the first matches would hide above the kept offset.
TEST_F(CleanScreenTest, ANewSearchOrFilterStartsTheListAtItsTop) {
    QList<CacheItem> many;
    for (int i = 0; i < 30; ++i)
        many << finding(QString("Cache %1").arg(i), (100 - i) * kMB);
    for (int i = 0; i < 30; ++i)
        many << finding(QString("Tool %1").arg(i), (50 - i) * kMB, CacheSafety::safe, CacheCategory::developer);
    CleanScreen* screen = makeScreen(many);
    QScrollBar* bar = screen->scroll()->verticalScrollBar();
    const auto scrollDown = [&] {
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0);
    };

    scrollDown();
    // "cache 1" matches Cache 1 and Cache 10 to 19. The list resets to the top, so Cache 1 shows
    // right under its header.
    state->setSearch("cache 1");
    screen->refreshFromState();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(listTexts(screen).mid(0, 2), QStringList({"EVERYDAY", "Cache 1"}));

    state->setSearch({});
    screen->refreshFromState();
    scrollDown();
    // Pressing the builders chip resets the scroll the same way, starting at Tool 0, the largest
    // builder.
    QTest::mousePress(screen->filterChips()[2], Qt::LeftButton, Qt::NoModifier, {10, 10});
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(listTexts(screen).mid(0, 2), QStringList({"BUILDERS", "Tool 0"}));

    // A pick keeps the place.
    scrollDown();
    const int place = bar->value();
    // Picking a finding, unlike a new search or filter, keeps the scroll offset.
    state->toggleSelection(many.last().id);
    screen->refreshFromState();
    EXPECT_EQ(bar->value(), place);
}

} // namespace
