#pragma once

#include "platform/ui/fonts.h"
#include "platform/ui/view.h"

#include <QList>
#include <QString>

#include <utility>

// The two-ring donut of the storage map: areas on the inner ring, their parts
// on the outer ring within each area's angle, a size and a caption in the middle.
class RingChartView : public View {
    Q_OBJECT

public:
    struct Slice {
        double weight = 0;
        QColor color;
        QList<std::pair<double, QColor>> children; // (weight, colour)
    };

    // One filled annular segment; angles in radians, clockwise from 12 o'clock at -pi/2.
    struct Segment {
        bool outer = false;
        int slice = 0;
        int child = -1;
        double startAngle = 0;
        double endAngle = 0;
        double innerRadius = 0;
        double outerRadius = 0;
        QColor color;
        double alpha = 1;
    };

    explicit RingChartView(QWidget* parent = nullptr);

    const QList<Slice>& slices() const { return m_slices; }
    void setSlices(const QList<Slice>& slices);
    QString centerTitle() const { return m_centerTitle; }
    void setCenterTitle(const QString& title);
    QString centerSubtitle() const { return m_centerSubtitle; }
    void setCenterSubtitle(const QString& subtitle);
    int highlightIndex() const { return m_highlightIndex; }
    void setHighlightIndex(int index);
    bool showOuterDetail() const { return m_showOuterDetail; }
    void setShowOuterDetail(bool show);

    // The chart is laid out on a 400-unit square inside the bounds inset by 2.
    static double unitScale(const QSizeF& bounds);
    static double titleFontSize(double unitScale);
    // The ring's hole, less the air kept between the centre texts and the ring.
    static double textRadius(double unitScale);
    // The largest size, at most `size`, at which `text` drawn centred with its
    // box's bottom `bottom` below the centre (negative: above) stays inside a
    // circle of `radius` around the centre; a title wider than the hole shrinks.
    static double fittedSize(const QString& text, double size, FontWeight weight, double kerningPerPoint, double bottom,
                             double radius);
    // Every segment to draw, outer ring first, in drawing order.
    static QList<Segment> segmentPlan(const QList<Slice>& slices, int highlightIndex, bool showOuterDetail,
                                      double unitScale);

protected:
    void draw(QPainter& painter) override;

private:
    QList<Slice> m_slices;
    QString m_centerTitle;
    QString m_centerSubtitle;
    int m_highlightIndex = 0;
    bool m_showOuterDetail = true;
};
