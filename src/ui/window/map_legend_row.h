#pragma once

#include "engine/map_slice.h"
#include "platform/ui/view.h"

class ClickRecognizer;
class TextLabel;

// One area in the Storage Map's legend: a colour swatch, the name and the
// size. A click on it reports its index; the selected row has a background.
class MapLegendRow : public View {
    Q_OBJECT

public:
    static constexpr int kHeight = 34;

    MapLegendRow(const MapSlice& area, int index, bool selected, QWidget* parent = nullptr);

    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    TextLabel* nameLabel() const { return m_name; }
    TextLabel* sizeLabel() const { return m_size; }
    ClickRecognizer* clickRecognizer() const { return m_click; }

Q_SIGNALS:
    // A receiver may remove the row; it must use deleteLater.
    void clicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_index = 0;
    bool m_selected = false;
    View* m_swatch = nullptr;
    TextLabel* m_name = nullptr;
    TextLabel* m_size = nullptr;
    ClickRecognizer* m_click = nullptr;
};
