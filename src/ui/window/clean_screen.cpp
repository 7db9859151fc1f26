/*
 * Builds and runs the Clean screen: filter chips and two text actions in a toolbar, an ask-first
 * banner, a scrolling list of findings, and the inspector pinned to the right. Data flows one way:
 * shownFromState snapshots the AppState into a Shown, apply turns it into chip selection, banner
 * text, inspector contents and a flat list of ListEntry records with precomputed tops, and
 * layoutContent places everything. Entry views are created only when showVisibleEntries finds them
 * inside the band around the viewport, which it checks on scrolling, on a viewport resize and
 * after each list layout. The chip, text-button and row actions change the state and then call
 * reload, which replaces the whole list page.
 */
#include "ui/window/clean_screen.h"

#include "app/app_state.h"
#include "engine/time_machine_probe.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "platform/workspace.h"
#include "ui/theme/factories.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/text_button.h"
#include "ui/theme/theme.h"
#include "ui/theme/top_pinned_clip_view.h"
#include "ui/window/clean_filter_pill.h"
#include "ui/window/clean_row_view.h"
#include "ui/window/inspector_view.h"
#include "ui/window/lazy_grid.h"
#include "ui/window/view_removal.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Toolbar row.
constexpr int kToolbarX = 22;
constexpr int kToolbarTop = 14;
constexpr int kToolbarHeight = 32;
constexpr int kToolbarTrailing = 28; // before the inspector
constexpr int kChipSpacing = 8;
constexpr int kActionSpacing = 28;
constexpr int kNarrowActionSpacing = 16;
constexpr int kToolbarLineGap = 6;
// The least gap kept between the last chip's right edge and the "Select Safe only" button before
// the actions are squeezed or wrapped.
constexpr int kSpacerMinimum = 24;
// Banner and list.
constexpr int kListX = 18;
constexpr int kBannerTrailing = 12;
constexpr int kScrollTrailing = 8;
constexpr int kBannerGap = 12;
constexpr int kScrollGap = 10;
constexpr int kListSpacing = 8;
constexpr int kListBottom = 12;
// Taken off the scroll view's width for the list page, so rows stop short of the vertical
// scroller.
constexpr int kListScrollerRoom = 18;
// Inside the banner.
constexpr int kBannerIconInset = 14;
constexpr int kBannerIconSide = 16;
constexpr int kBannerTextGap = 10;
constexpr int kBannerTextTrailing = 14;
constexpr int kBannerTextInset = 12;
constexpr int kBannerMinimumHeight = 44;

struct Chip {
    int tag;
    const char* title;
};
// Tag 0 means no filter, 1 everyday and 2 builders; wantedTag and filterChip use the same numbers,
// so all three must change together.
constexpr Chip kChips[] = {{0, "All"}, {1, "Everyday"}, {2, "Builders"}};

struct FontChoice {
    double size;
    FontWeight weight;
};
constexpr FontChoice kHeaderFont{11, FontWeight::semibold};
constexpr FontChoice kMessageFont{13, FontWeight::regular};

// The height of a one-line label in that font.
int lineHeight(FontChoice font) {
    // Rounded up so the height reserved for a header or message entry covers the font's whole
    // line.
    return int(std::ceil(QFontMetricsF(Fonts::system(font.size, font.weight)).height()));
}

// No filter gives 0, everyday gives 1, and any other group gives 2.
int wantedTag(std::optional<CleanGroup> group) {
    if (!group)
        return 0;
    return *group == CleanGroup::everyday ? 1 : 2;
}

} // namespace

CleanScreen::CleanScreen(AppState& state, QWidget* parent) : ScreenView(AppScreen::clean, state, parent) {
    build();
    reload();
}

void CleanScreen::build() {
    m_listDoc = new FlippedView();
    m_scroll = new TopPinnedClipView(this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_listDoc);
    // The bottom inset of kListBottomInset keeps the last rows and the scroller clear of the
    // floating cleanup bar.
    m_scroll->setContentInsets(QMargins(0, 0, 0, kListBottomInset));
    m_scroll->setScrollerInsets(QMargins(0, 0, 0, kListBottomInset));
    setSearchedList(m_scroll);
    // Scrolling brings new entries into the band, so their views are made here.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showVisibleEntries(); });
    // A taller view shows more of the list.
    m_scroll->viewport()->installEventFilter(this);

    m_inspector = new InspectorView(this);
    m_inspector->onReveal = [](const CacheItem& item) { Workspace::revealInFileManager(item.path); };
    // The QPointer lets the inspector call this after the screen is gone; the click then does
    // nothing.
    m_inspector->onNever = [self = QPointer<CleanScreen>(this)](const CacheItem& item) {
        if (self)
            self->state().protectPath(item.path);
    };

    m_toolbar = new QWidget(this);
    for (const Chip& chip : kChips) {
        auto* pill = new CleanFilterPill(QString::fromLatin1(chip.title), chip.tag, m_toolbar);
        // The pill is captured so its tag is read at click time.
        connect(pill, &CleanFilterPill::activated, this, [this, pill] { filterChip(pill->filterTag()); });
        m_filterChips.append(pill);
    }
    // A starting selection only; apply reselects the chip from the state's filter on every reload.
    m_filterChips.first()->setSelected(true);
    m_selectSafeButton = new TextButton(QStringLiteral("Select Safe only"), 12.5, FontWeight::semibold,
                                        Theme::Colors::accent(), m_toolbar);
    connect(m_selectSafeButton, &TextButton::clicked, this, [this] { selectSafeOnly(); });
    m_clearPicksButton =
        new TextButton(QStringLiteral("Clear picks"), 12.5, FontWeight::regular, Theme::Colors::muted(), m_toolbar);
    connect(m_clearPicksButton, &TextButton::clicked, this, [this] { clearPicks(); });

    m_bannersHost = new QWidget(this);
    auto* banner = new View(m_bannersHost);
    banner->setCornerRadius(12);
    banner->setLayerBackground(Theme::Colors::askFill());
    m_askBanner = banner;
    m_askBannerIcon = new SymbolImageView(banner);
    m_askBannerIcon->setSymbol(QStringLiteral("exclamationmark.triangle.fill"), 14, FontWeight::semibold);
    m_askBannerIcon->setTint(Theme::Colors::askText());
    // Its text is worked out when the banner appears (see reload).
    m_askBannerLabel = makeMultilineLabel(QString(), 12.5, FontWeight::regular, Theme::Colors::askText());
    m_askBannerLabel->setMaximumLines(3);
    m_askBannerLabel->setParent(banner);
    // Hidden until an ask-first pick shows it.
    m_askBanner->hide();
    m_bannersHost->hide();
}

// maxBytes starts at 1 and only grows, so with no findings, or only zero-byte ones, the rows never
// get a largest size of zero.
CleanScreen::Shown CleanScreen::shownFromState() const {
    const AppState& s = state();
    Shown shown;
    shown.inspectorHidden = s.inspectorHidden();
    shown.inspected = s.selectedItem();
    shown.filter = s.filterGroup();
    shown.askFirst = s.hasAskFirstSelected();
    shown.scanning = s.isScanning();
    shown.visible = s.visibleItems();
    shown.picked = s.selected();
    for (const CacheItem& item : s.items())
        shown.maxBytes = std::max(shown.maxBytes, item.bytes);
    return shown;
}

void CleanScreen::refreshFromState() {
    // The actions here reload at once; the refresh that follows their
    // announcement then finds nothing new.
    Shown shown = shownFromState();
    // The whole snapshot is compared, picks and visible findings included, so any shown change
    // rebuilds; the first refresh always applies because m_shown is still empty, and
    // followListQuery runs either way.
    if (!m_shown || shown != *m_shown)
        apply(std::move(shown));
    followListQuery();
}

// Unlike refreshFromState, this rebuilds even when the snapshot is unchanged.
void CleanScreen::reload() {
    apply(shownFromState());
    followListQuery();
}

QString CleanScreen::listQuery() const {
    // The chip tag is appended after a bar, so a base query of "xcode" under the builders filter
    // becomes "xcode|2"; changing only the chip still changes the query.
    return ScreenView::listQuery() + QLatin1Char('|') + QString::number(wantedTag(state().filterGroup()));
}

void CleanScreen::apply(Shown shown) {
    m_inspector->setVisible(!shown.inspectorHidden);
    m_inspector->reload(shown.inspected);

    const int tag = wantedTag(shown.filter);
    for (CleanFilterPill* chip : m_filterChips)
        chip->setSelected(chip->filterTag() == tag);

    const bool askFirst = shown.askFirst;
    // The warning asks the backup tool and reads its files: once each time the
    // banner appears, not on every refresh while it stays.
    if (askFirst && m_askBanner->isHidden())
        m_askBannerLabel->setText(TimeMachineProbe::askFirstWarningMessage());
    m_askBanner->setVisible(askFirst);
    m_bannersHost->setVisible(askFirst);

    // The old list goes as one piece: one of its rows may be handling the click that led here.
    ViewRemoval::removeLater(m_listPage);
    m_entries.clear();
    m_listPage = new QWidget(m_listDoc);

    const QList<CacheItem>& visible = shown.visible;
    // With nothing visible, the list is a single message: "Scanning…" while a scan runs, otherwise
    // "No items match."
    if (visible.isEmpty()) {
        m_entries.append({ListEntry::Kind::message,
                          shown.scanning ? QStringLiteral("Scanning…") : QStringLiteral("No items match."),
                          {},
                          false,
                          0,
                          lineHeight(kMessageFont),
                          {}});
    } else {
        // Everyday findings come first, then builders, each keeping its order in visible; a header
        // is added only before its group's first finding, so a group with none visible gets no
        // header.
        for (const CleanGroup group : {CleanGroup::everyday, CleanGroup::builders}) {
            bool headed = false;
            for (const CacheItem& item : visible) {
                if (item.group() != group)
                    continue;
                if (!headed) {
                    m_entries.append(
                        {ListEntry::Kind::header,
                         group == CleanGroup::everyday ? QStringLiteral("EVERYDAY") : QStringLiteral("BUILDERS"),
                         {},
                         false,
                         0,
                         lineHeight(kHeaderFont),
                         {}});
                    headed = true;
                }
                m_entries.append(
                    {ListEntry::Kind::row, {}, item, shown.picked.contains(item.id), 0, CleanRowView::kHeight, {}});
            }
        }
    }
    // Tops are cumulative with kListSpacing after each entry: a header of height h puts the first
    // row at h + 8 and the second at h + 8 + 64 + 8 = h + 80. The increasing tops are what the
    // search in showVisibleEntries relies on.
    int top = 0;
    for (ListEntry& entry : m_entries) {
        entry.top = top;
        top += entry.height + kListSpacing;
    }

    // Stored before layoutContent, because the rows it goes on to create read m_shown->maxBytes.
    m_shown = std::move(shown);
    layoutContent();
    // The new page stays hidden until layout has sized it and made its first views.
    m_listPage->show();
}

QList<QWidget*> CleanScreen::listViews() const {
    QList<QWidget*> views;
    for (const ListEntry& entry : m_entries)
        if (entry.view)
            views.append(entry.view);
    return views;
}

// Headers and the message become plain muted labels in their fonts. Row callbacks capture only a
// guarded screen pointer and the item id, not the entry, because each callback's reload replaces
// m_entries and removes the row that was clicked.
QWidget* CleanScreen::makeView(const ListEntry& entry) {
    if (entry.kind == ListEntry::Kind::message)
        return makeLabel(entry.text, kMessageFont.size, kMessageFont.weight, Theme::Colors::muted());
    if (entry.kind == ListEntry::Kind::header)
        return makeLabel(entry.text, kHeaderFont.size, kHeaderFont.weight, Theme::Colors::muted());
    const QPointer<CleanScreen> self(this);
    const QUuid id = entry.item.id;
    return new CleanRowView(
        entry.item, entry.checked, m_shown->maxBytes,
        [self, id] {
            if (!self)
                return;
            self->state().toggleSelection(id);
            self->reload();
        },
        [self, id] {
            if (!self)
                return;
            self->state().selectItem(id);
            self->reload();
        });
}

// Rows span the page width; headers and the message take their natural width, capped at the page
// width.
void CleanScreen::placeView(const ListEntry& entry, int width) {
    if (entry.kind == ListEntry::Kind::row)
        entry.view->setGeometry(0, entry.top, width, entry.height);
    else
        entry.view->setGeometry(0, entry.top, std::min(entry.view->sizeHint().width(), width), entry.height);
}

// LazyGrid::madeBand turns the scroll offset and viewport height into a y range; entries
// overlapping it get views, and entries that already have one are skipped, so repeated calls only
// fill gaps.
void CleanScreen::showVisibleEntries() {
    if (!m_listPage || m_entries.isEmpty())
        return;
    // Views are made only for the band around what is on screen, so a refresh
    // costs the same with ten findings or thousands.
    const auto [from, to] = LazyGrid::madeBand(m_scroll->verticalScrollBar()->value(), m_scroll->viewport()->height());
    // An entry lies above the band only when its bottom is above from, so an entry that merely
    // touches from is still made.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), from,
                               [](const ListEntry& entry, int y) { return entry.top + entry.height < y; });
    for (; it != m_entries.end() && it->top <= to; ++it) {
        if (it->view)
            continue;
        QWidget* view = makeView(*it);
        // Parented to the current page so the next reload's removal takes it too.
        view->setParent(m_listPage);
        it->view = view;
        placeView(*it, m_listPage->width());
        view->show();
    }
}

// Tag 0, or any tag other than 1 and 2, clears the filter.
void CleanScreen::filterChip(int tag) {
    std::optional<CleanGroup> group;
    if (tag == 1)
        group = CleanGroup::everyday;
    else if (tag == 2)
        group = CleanGroup::builders;
    state().setFilter(group);
    reload();
}

void CleanScreen::selectSafeOnly() {
    state().selectSafeOnly();
    reload();
}

void CleanScreen::clearPicks() {
    state().clearPicks();
    reload();
}

void CleanScreen::resizeEvent(QResizeEvent* event) {
    ScreenView::resizeEvent(event);
    layoutContent();
}

// A taller viewport widens the band; the event still goes on to the base filter.
bool CleanScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        showVisibleEntries();
    return ScreenView::eventFilter(watched, event);
}

// The text gets the width minus 54 for icon, gaps and trailing; the height is the text plus 12
// above and below, at least 44. A 16-pixel line gives 12 + 16 + 12 = 40, so the banner is 44 high;
// the max with 1 keeps the width asked for positive.
int CleanScreen::bannerHeight(int width) const {
    const int textWidth = width - kBannerIconInset - kBannerIconSide - kBannerTextGap - kBannerTextTrailing;
    const int textHeight = m_askBannerLabel->heightForWidth(std::max(1, textWidth));
    return std::max(kBannerMinimumHeight, kBannerTextInset + textHeight + kBannerTextInset);
}

void CleanScreen::layoutContent() {
    // The inspector's column is reserved at the right whether or not it is visible, and everything
    // else is laid out left of inspectorX.
    const int inspectorX = width() - InspectorView::kWidth;
    m_inspector->setGeometry(inspectorX, 0, InspectorView::kWidth, height());

    const int toolbarWidth = std::max(0, inspectorX - kToolbarTrailing - kToolbarX);
    const int toolbarHeight = layoutToolbar(toolbarWidth);
    m_toolbar->setGeometry(kToolbarX, kToolbarTop, toolbarWidth, toolbarHeight);

    // With a one-line toolbar and no banner the list starts at 14 + 32 + 12 + 10 = 68.
    int scrollTop = kToolbarTop + toolbarHeight + kBannerGap;
    if (!m_bannersHost->isHidden()) {
        const int bannerWidth = std::max(0, inspectorX - kBannerTrailing - kListX);
        const int bannerHeight = this->bannerHeight(bannerWidth);
        m_bannersHost->setGeometry(kListX, scrollTop, bannerWidth, bannerHeight);
        m_askBanner->setGeometry(0, 0, bannerWidth, bannerHeight);
        m_askBannerIcon->setGeometry(kBannerIconInset, kBannerIconInset, kBannerIconSide, kBannerIconSide);
        const int textX = kBannerIconInset + kBannerIconSide + kBannerTextGap;
        m_askBannerLabel->setGeometry(textX, kBannerTextInset, std::max(0, bannerWidth - textX - kBannerTextTrailing),
                                      bannerHeight - 2 * kBannerTextInset);
        scrollTop += bannerHeight;
    }
    scrollTop += kScrollGap;
    m_scroll->setGeometry(kListX, scrollTop, std::max(0, inspectorX - kScrollTrailing - kListX),
                          std::max(0, height() - scrollTop));
    layoutList();
}

int CleanScreen::layoutToolbar(int width) {
    int x = 0;
    for (CleanFilterPill* chip : std::as_const(m_filterChips)) {
        chip->move(x, (kToolbarHeight - chip->height()) / 2);
        x += chip->width() + kChipSpacing;
    }
    // Drops the spacing added after the last chip, leaving its right edge.
    const int chipsRight = x - kChipSpacing;
    const QSize safe = m_selectSafeButton->sizeHint();
    const QSize clear = m_clearPicksButton->sizeHint();
    // A narrow toolbar first closes the gap between the two actions, then puts
    // them on a line of their own below the chips.
    const int room = width - chipsRight - kSpacerMinimum - safe.width() - clear.width();
    if (room >= kNarrowActionSpacing) {
        // Between 16 and 28 pixels of room, the gap between the actions shrinks to fit.
        const int spacing = std::min(room, kActionSpacing);
        const int clearX = width - clear.width();
        m_clearPicksButton->setGeometry(clearX, (kToolbarHeight - clear.height()) / 2, clear.width(), clear.height());
        m_selectSafeButton->setGeometry(clearX - spacing - safe.width(), (kToolbarHeight - safe.height()) / 2,
                                        safe.width(), safe.height());
        return kToolbarHeight;
    }
    const int lineHeight = std::max(safe.height(), clear.height());
    // The second line starts 6 below the chip line, and the returned height includes it.
    const int top = kToolbarHeight + kToolbarLineGap;
    m_selectSafeButton->setGeometry(0, top + (lineHeight - safe.height()) / 2, safe.width(), safe.height());
    m_clearPicksButton->setGeometry(safe.width() + kActionSpacing, top + (lineHeight - clear.height()) / 2,
                                    clear.width(), clear.height());
    return top + lineHeight;
}

void CleanScreen::layoutList() {
    if (!m_listPage)
        return;
    // The page ends at the last entry's bottom with no trailing spacing; the document is 12 taller
    // so the list keeps room below it.
    const int width = std::max(0, m_scroll->width() - kListScrollerRoom);
    const int height = m_entries.isEmpty() ? 0 : m_entries.last().top + m_entries.last().height;
    m_listPage->setGeometry(0, 0, width, height);
    // Views already made are re-placed at the new width, and the call below fills whatever the new
    // band uncovers.
    for (const ListEntry& entry : std::as_const(m_entries))
        if (entry.view)
            placeView(entry, width);
    m_listDoc->resize(width, height + kListBottom);
    showVisibleEntries();
}
