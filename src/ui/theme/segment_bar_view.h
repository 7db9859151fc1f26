#pragma once

#include "platform/ui/view.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <optional>

class SegmentBarTipView;

// The capsule bar of the disk split: one segment per slice with 2-point gaps on
// a dark track, and a tip with the slice's name and size while hovered.
class SegmentBarView : public View {
    Q_OBJECT

public:
    struct Slice {
        QString name;
        qint64 bytes = 0;
        QColor color;
        bool isFree = false;
    };

    explicit SegmentBarView(QWidget* parent = nullptr);
    ~SegmentBarView() override;

    const QList<Slice>& slices() const { return m_slices; }
    void setSlices(const QList<Slice>& slices);

    std::optional<int> hoverIndex() const { return m_hoverIndex; }
    SegmentBarTipView* tipView() const;

    QList<QRectF> sliceRects() const;
    std::optional<int> hitSlice(const QPointF& point) const;
    void showTip(int index);
    void hideTip();

    // The geometry, free of any widget.
    static QList<QRectF> sliceRects(const QList<Slice>& slices, const QSizeF& bounds);
    static std::optional<int> hitSlice(const QList<QRectF>& rects, const QSizeF& bounds, const QPointF& point);
    // Tip frame in its host's coordinates (y-down) for an anchor at the middle
    // of the segment's top edge; the bottom of the tip lies 10 points above it.
    static QRectF tipFrame(const QPointF& anchor, const QSizeF& tipSize, double hostWidth);

protected:
    void draw(QPainter& painter) override;
    void hoverEntered(const QPointF& position) override;
    void hoverMoved(const QPointF& position) override;
    void hoverExited() override;
    bool event(QEvent* event) override;

private:
    void trackPointer(const QPointF& position);

    QList<Slice> m_slices;
    std::optional<int> m_hoverIndex;
    QPointer<SegmentBarTipView> m_tip;
};
