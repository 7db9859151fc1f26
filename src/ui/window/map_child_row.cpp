/*
 * Builds a detail-card row by giving SwatchRowView fixed metrics and the size formatted by
 * AppFormat::mapSize.
 */
#include "ui/window/map_child_row.h"

#include "engine/app_format.h"

namespace {

constexpr SwatchRowView::Metrics kMetrics{MapChildRow::kHeight, 10, 2, 10, 56, 10, 13, 12.5};

} // namespace

MapChildRow::MapChildRow(const QString& name, qint64 bytes, const QColor& color, QWidget* parent) :
    SwatchRowView(kMetrics, name, AppFormat::mapSize(bytes), color, parent) {}
