#pragma once

#include "ui/window/screen_view.h"

#include <QList>
#include <QString>

#include <optional>

class CardView;
class FlippedView;
class MapLegendRow;
class RingChartView;
class TextLabel;
class TopPinnedClipView;
struct MapSlice;

// How the disk is split into its areas: a ring chart, a legend with one
// clickable row per area and a card with the parts of the selected area; a
// line of progress while the map is being measured. The selection is the
// screen's own and goes nowhere else. A refresh that changes nothing it shows
// keeps every view.
class StorageMapScreen : public FingerprintedScreen {
    Q_OBJECT

public:
    static constexpr int kRingSide = 400;
    static constexpr int kRightColumnMinimum = 300;

    explicit StorageMapScreen(AppState& state, QWidget* parent = nullptr);

    // The measuring line's text, or the selected area's index and every
    // area's name, bytes, colour and parts.
    QString fingerprint() const override;
    void rebuild() override;
    // The action of a legend row.
    void selectSlice(int index);

    int selectedIndex() const { return m_selectedIndex; }
    bool didPickSelection() const { return m_didPickSelection; }

    // What the last rebuild made; absent parts are null or empty.
    TextLabel* measuringLabel() const { return m_measuringLabel; }
    RingChartView* ring() const { return m_ring; }
    const QList<MapLegendRow*>& legendRows() const { return m_legendRows; }
    CardView* detailCard() const { return m_card; }
    TextLabel* detailTitle() const { return m_cardTitle; }
    TopPinnedClipView* scroll() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    // The line shown instead of the map while it is measured; absent once there is one.
    std::optional<QString> measuringText() const;
    // The area shown selected: Apps until the user picks one, always within `areas`.
    int shownIndex(const QList<MapSlice>& areas) const;

    bool m_layingOut = false;

    int m_selectedIndex = 0;
    bool m_didPickSelection = false;

    TopPinnedClipView* m_scroll = nullptr;
    FlippedView* m_document = nullptr;
    // Made by the last rebuild.
    TextLabel* m_measuringLabel = nullptr;
    QWidget* m_content = nullptr;
    RingChartView* m_ring = nullptr;
    QWidget* m_rightColumn = nullptr;
    QList<MapLegendRow*> m_legendRows;
    CardView* m_card = nullptr;
    TextLabel* m_cardTitle = nullptr;
    QList<QWidget*> m_partRows;
};
