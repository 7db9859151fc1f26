/*
 * Shows the storage map from AppState. While the map is measured, it shows a centred muted line.
 * Otherwise it shows a ring chart beside a column of legend rows and, under them, a card listing
 * the selected area's children. All of these are placed by hand inside a scrolled FlippedView.
 * refreshFromState rebuilds only when the fingerprint changes; a legend click sets the selection
 * and refreshes, and the selected index is the fingerprint's first field. layoutContent runs after
 * each rebuild and on every resize of the screen or of the scroll viewport.
 */
#include "ui/window/storage_map_screen.h"

#include "app/app_state.h"
#include "engine/app_format.h"
#include "engine/map_area.h"
#include "platform/ui/text_label.h"
#include "ui/theme/card_view.h"
#include "ui/theme/factories.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/ring_chart_view.h"
#include "ui/theme/theme.h"
#include "ui/theme/top_pinned_clip_view.h"
#include "ui/window/map_child_row.h"
#include "ui/window/map_legend_row.h"
#include "ui/window/view_removal.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>

namespace {

// Margins of the content inside the scrolled document, in points.
constexpr int kLeading = 20;
constexpr int kTop = 12;
constexpr int kTrailing = 24;
constexpr int kBottom = 12;
// Between the ring and the right column.
constexpr int kRowSpacing = 24;
// Between the last legend row and the card.
constexpr int kColumnSpacing = 12;
constexpr int kLegendSpacing = 2;
// The card's padding on all four sides, and the gaps inside it between title and parts
// (kCardSpacing) and between parts (kPartSpacing).
constexpr int kCardInset = 14;
constexpr int kCardSpacing = 8;
constexpr int kPartSpacing = 2;
// On a narrow window the ring gives way to the legend, down to this size.
constexpr int kRingMinimum = 240;
// Left and right inset of the measuring line.
constexpr int kMeasuringInset = 24;

} // namespace

StorageMapScreen::StorageMapScreen(AppState& state, QWidget* parent) :
    FingerprintedScreen(AppScreen::storageMap, state, parent) {
    // The scroll view and document are made before build(), because rebuild() and layoutContent()
    // use both.
    m_document = new FlippedView();
    m_scroll = new TopPinnedClipView(this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_document);
    // A scroller that comes or goes changes the width the content is laid out in.
    m_scroll->viewport()->installEventFilter(this);
    // Called before build(), so the first fingerprint and rebuild read the state as it is after
    // this call.
    this->state().ensureStorageMap();
    build();
}

// Setting the flag stops shownIndex from defaulting to Apps. Clicking the row that is already
// selected leaves the fingerprint equal, so nothing is rebuilt.
void StorageMapScreen::selectSlice(int index) {
    m_didPickSelection = true;
    m_selectedIndex = index;
    refreshFromState();
}

// Gives no text once slices exist, or when neither a measurement nor a scan runs. A measurement
// without a scan gives the finishing line. A scan gives its hint, or the fixed line when the hint
// is absent or empty.
std::optional<QString> StorageMapScreen::measuringText() const {
    const AppState& s = state();
    if (s.storageMapSlices() || !(s.isMeasuringStorageMap() || s.isScanning()))
        return std::nullopt;
    if (!s.isScanning())
        return QStringLiteral("Finishing disk map…");
    const std::optional<QString>& hint = s.scanProgress().hint;
    return hint && !hint->isEmpty() ? *hint : QStringLiteral("Scanning your Mac… disk map is part of this progress.");
}

// Example: with three areas and Apps at 1, an unpicked selection gives 1, and a picked index of 5
// is clamped to 2. With no areas, the upper bound is max(0, -1) = 0, so the result is 0.
int StorageMapScreen::shownIndex(const QList<MapSlice>& areas) const {
    int index = m_selectedIndex;
    if (!m_didPickSelection) {
        for (qsizetype i = 0; i < areas.size(); ++i) {
            if (isArea(areas[i].name, MapArea::apps)) {
                index = int(i);
                break;
            }
        }
    }
    return std::clamp(index, 0, std::max(0, int(areas.size()) - 1));
}

QString StorageMapScreen::fingerprint() const {
    // The prefix keeps a measuring fingerprint apart from any map fingerprint, so going from
    // measuring to the map always rebuilds.
    if (const std::optional<QString> text = measuringText())
        return QStringLiteral("measuring|") + *text;
    const QList<MapSlice> areas = state().mapSlices();
    QStringList fields{QString::number(shownIndex(areas))};
    for (const MapSlice& area : areas) {
        // The child count is included, so the same child names split differently across areas give
        // different text.
        fields << area.name << QString::number(area.bytes) << area.color.name(QColor::HexArgb)
               << QString::number(area.children.size());
        for (const MapChild& child : area.children)
            fields << child.name << QString::number(child.bytes);
    }
    return fields.join(QLatin1Char('|'));
}

void StorageMapScreen::rebuild() {
    // The old views are hidden and deleted later, since a legend row may still be handling the
    // click that led here. Every pointer is cleared, so layoutContent never touches them.
    ViewRemoval::removeLater(m_measuringLabel);
    ViewRemoval::removeLater(m_content);
    m_measuringLabel = nullptr;
    m_content = nullptr;
    m_ring = nullptr;
    m_rightColumn = nullptr;
    m_legendRows.clear();
    m_card = nullptr;
    m_cardTitle = nullptr;
    m_partRows.clear();

    // While measuring, the label is the screen's own child, placed outside the hidden scroll view.
    if (const std::optional<QString> text = measuringText()) {
        m_measuringLabel = makeLabel(*text, 14, FontWeight::medium, Theme::Colors::muted(), Qt::AlignHCenter);
        m_measuringLabel->setParent(this);
        m_scroll->hide();
        layoutContent();
        m_measuringLabel->show();
        return;
    }
    m_scroll->show();
    const QList<MapSlice> areas = state().mapSlices();
    // With no areas, the document keeps its viewport width and a height of 0 (m_content is null).
    if (areas.isEmpty()) {
        layoutContent();
        return;
    }

    // The clamped index is stored, so selectedIndex() and the legend agree with what is shown.
    m_selectedIndex = shownIndex(areas);
    const MapSlice& selected = areas[m_selectedIndex];

    m_content = new QWidget(m_document);

    QList<RingChartView::Slice> slices;
    for (const MapSlice& area : areas) {
        RingChartView::Slice slice{double(area.bytes), area.color, {}};
        // The free area gets no inner child slices, even when it has children.
        if (!isArea(area.name, MapArea::free))
            for (const MapChild& child : area.children)
                slice.children.append({double(child.bytes), area.color});
        slices.append(slice);
    }
    m_ring = new RingChartView(m_content);
    m_ring->setSlices(slices);
    m_ring->setCenterTitle(AppFormat::mapSize(selected.bytes));
    m_ring->setCenterSubtitle(selected.name);
    m_ring->setHighlightIndex(m_selectedIndex);
    m_ring->setShowOuterDetail(true);

    m_rightColumn = new QWidget(m_content);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // Each row carries its own index, which the click hands back to selectSlice.
        auto* row = new MapLegendRow(areas[i], int(i), i == m_selectedIndex, m_rightColumn);
        connect(row, &MapLegendRow::clicked, this, [this](int index) { selectSlice(index); });
        m_legendRows.append(row);
    }
    // The card is made only when the selected area has parts, so layoutContent can count on at
    // least one part row.
    if (!selected.children.isEmpty()) {
        m_card = new CardView(m_rightColumn);
        m_cardTitle =
            makeLabel(QStringLiteral("Inside ") + selected.name, 14, FontWeight::semibold, Theme::Colors::text());
        m_cardTitle->setParent(m_card);
        for (const MapChild& child : selected.children)
            m_partRows.append(new MapChildRow(child.name, child.bytes, selected.color, m_card));
    }

    layoutContent();
    m_content->show();
}

void StorageMapScreen::resizeEvent(QResizeEvent* event) {
    ScreenView::resizeEvent(event);
    layoutContent();
}

// A scrollbar that appears or goes changes the viewport width without resizing the screen, so this
// resize needs its own layout pass.
bool StorageMapScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutContent();
    return ScreenView::eventFilter(watched, event);
}

void StorageMapScreen::layoutContent() {
    // setGeometry on the scroll view can resize its viewport and come back here through the event
    // filter; the guard drops that nested call.
    if (m_layingOut)
        return;
    const QScopedValueRollback guard(m_layingOut, true);
    m_scroll->setGeometry(rect());
    if (m_measuringLabel) {
        const int h = m_measuringLabel->sizeHint().height();
        m_measuringLabel->setGeometry(kMeasuringInset, (height() - h) / 2, std::max(0, width() - 2 * kMeasuringInset),
                                      h);
    }
    if (!m_content) {
        m_document->resize(m_scroll->viewport()->width(), 0);
        return;
    }

    // The scroller, when shown, takes its room from the content.
    const int viewWidth = m_scroll->viewport()->width();
    // Example: a viewport 800 wide gives room 732 and ring clamp(432, 240, 400) = 400, leaving a
    // column of 332. At 500 wide, room is 432 and the ring is 240, so the column shrinks to 192.
    // At 300 wide, the column is max(0, -8) = 0.
    const int room = viewWidth - kLeading - kTrailing - kRowSpacing;
    const int ring = std::clamp(room - kRightColumnMinimum, kRingMinimum, kRingSide);
    const int columnWidth = std::max(0, room - ring);

    int y = 0;
    for (MapLegendRow* row : std::as_const(m_legendRows)) {
        row->setGeometry(0, y, columnWidth, MapLegendRow::kHeight);
        y += MapLegendRow::kHeight + kLegendSpacing;
    }
    // Removes the spacing after the last row; there is at least one row whenever m_content exists.
    y -= kLegendSpacing;
    if (m_card) {
        const int inner = std::max(0, columnWidth - 2 * kCardInset);
        int cy = kCardInset;
        const int titleHeight = m_cardTitle->sizeHint().height();
        m_cardTitle->setGeometry(kCardInset, cy, std::min(m_cardTitle->sizeHint().width(), inner), titleHeight);
        cy += titleHeight + kCardSpacing;
        for (QWidget* part : std::as_const(m_partRows)) {
            part->setGeometry(kCardInset, cy, inner, MapChildRow::kHeight);
            cy += MapChildRow::kHeight + kPartSpacing;
        }
        // Swaps the gap after the last part for the bottom inset.
        cy += kCardInset - kPartSpacing;
        y += kColumnSpacing;
        m_card->setGeometry(0, y, columnWidth, cy);
        y += cy;
    }
    const int columnHeight = y;
    // The row is as tall as the taller of the ring and the column, and the shorter of the two is
    // centred vertically within it.
    const int rowHeight = std::max(ring, columnHeight);
    m_ring->setGeometry(0, (rowHeight - ring) / 2, ring, ring);
    m_rightColumn->setGeometry(ring + kRowSpacing, (rowHeight - columnHeight) / 2, columnWidth, columnHeight);
    m_content->setGeometry(kLeading, kTop, ring + kRowSpacing + columnWidth, rowHeight);
    // The document height is what the scroll view scrolls over: the content plus the top and
    // bottom margins.
    m_document->resize(viewWidth, kTop + rowHeight + kBottom);
}
