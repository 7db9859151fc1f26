/*
 * Builds a clickable legend row on SwatchRowView, and a ClickRecognizer child turns a click into
 * clicked with the index set at construction.
 */
#include "ui/window/map_legend_row.h"

#include "engine/app_format.h"
#include "ui/theme/click_recognizer.h"
#include "ui/theme/theme.h"

namespace {

constexpr SwatchRowView::Metrics kMetrics{MapLegendRow::kHeight, 11, 10, 10, 52, 12, 13.5, 13};

} // namespace

MapLegendRow::MapLegendRow(const MapSlice& area, int index, bool selected, QWidget* parent) :
    SwatchRowView(kMetrics, area.name, AppFormat::mapSize(area.bytes), area.color, parent),
    m_index(index),
    m_selected(selected) {
    setCornerRadius(10);
    // Selection has no setter, so a change of selection needs a new row rather than a repaint.
    if (selected)
        setLayerBackground(Theme::Colors::contentAlt());
    auto* click = new ClickRecognizer(this);
    connect(click, &ClickRecognizer::clicked, this, [this] { Q_EMIT clicked(m_index); });
}
