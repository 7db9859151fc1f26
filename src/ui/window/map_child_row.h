#pragma once

#include "ui/window/swatch_row_view.h"

// One part of the selected storage area, in the Storage Map's detail card:
// a swatch in the area's colour, the part's name and its size.
class MapChildRow : public SwatchRowView {
    Q_OBJECT

public:
    static constexpr int kHeight = 30;

    MapChildRow(const QString& name, qint64 bytes, const QColor& color, QWidget* parent = nullptr);
};
