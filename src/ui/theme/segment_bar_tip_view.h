#pragma once

#include "platform/ui/view.h"

class TextLabel;

// The dark bubble above the disk bar: a title, a detail and an arrow pointing
// down at the hovered segment. It looks the same in both appearances.
class SegmentBarTipView : public View {
    Q_OBJECT

public:
    static constexpr double arrowH = 6;
    static constexpr double padX = 10;
    static constexpr double padY = 7;
    static constexpr double minimumWidth = 72;

    explicit SegmentBarTipView(QWidget* parent = nullptr);

    // Fills both labels, lays them out and sizes the tip (origin kept).
    void setContent(const QString& title, const QString& detail);

    double arrowOffset() const { return m_arrowOffset; }
    void setArrowOffset(double offset);
    // Where the arrow's tip is drawn: the offset kept 10 points inside the bubble.
    double arrowCenter() const;

    TextLabel* titleLabel() const { return m_titleLabel; }
    TextLabel* detailLabel() const { return m_detailLabel; }

protected:
    void draw(QPainter& painter) override;

private:
    TextLabel* m_titleLabel = nullptr;
    TextLabel* m_detailLabel = nullptr;
    double m_arrowOffset = 20;
};
