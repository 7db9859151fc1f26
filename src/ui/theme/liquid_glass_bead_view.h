#pragma once

#include "platform/ui/view.h"

// A blue glass disc with a white tick and a glossy highlight, drawn from paths.
// The diameter is only the preferred size; the drawing follows the bounds.
class LiquidGlassBeadView : public View {
    Q_OBJECT

public:
    explicit LiquidGlassBeadView(QWidget* parent = nullptr);

    double diameter() const { return m_diameter; }
    void setDiameter(double diameter);

    QSizeF intrinsicContentSize() const { return {m_diameter, m_diameter}; }
    QSize sizeHint() const override;

    struct Frame {
        double ox = 0; // left of the drawing square
        double oy = 0; // bottom of the drawing square, y-up
        double side = 0;
        double unit = 0; // side / 224
    };
    static Frame frame(const QSizeF& bounds);
    // A point of the artwork (y-up, in 224-unit space) in the view's y-down coordinates.
    static QPointF toView(const QSizeF& bounds, const QPointF& artworkPoint);

protected:
    void draw(QPainter& painter) override;
    // The glass disc, not the square around it.
    QPainterPath shadowShape() const override;

private:
    double m_diameter = 140;
};
