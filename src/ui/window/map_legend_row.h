#pragma once

#include "engine/map_slice.h"
#include "ui/window/swatch_row_view.h"

class ClickRecognizer;

// One area in the Storage Map's legend: a colour swatch, the name and the
// size. A click on it reports its index; the selected row has a background.
class MapLegendRow : public SwatchRowView {
    Q_OBJECT

public:
    static constexpr int kHeight = 34;

    MapLegendRow(const MapSlice& area, int index, bool selected, QWidget* parent = nullptr);

    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }

Q_SIGNALS:
    // A receiver may remove the row; it must use deleteLater.
    void clicked(int index);

private:
    int m_index = 0;
    bool m_selected = false;
};
