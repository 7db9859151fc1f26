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
    // Shows the tip for a slice: refilled when the slice is another than the one
    // shown, placed over the slice's middle every time.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trackPointer(const QPointF& position);
    // Places the shown tip over its slice, wherever the bar now lies.
    void anchorTip();
    // While a tip is shown, a move or resize of any view between the bar and the
    // window moves the bar too.
    void watchAncestors(bool watch);

    QList<Slice> m_slices;
    std::optional<int> m_hoverIndex;
    QPointer<SegmentBarTipView> m_tip;
    QList<QPointer<QWidget>> m_watched;
};
