#pragma once

#include "platform/ui/appearance.h"
#include "platform/ui/dynamic_color.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;

// The base of every drawn view: paints a layer style (background, corner radius,
// border, shadow) and keeps its own appearance. Layer colours are snapshots, as a
// compositor layer would hold them: they are resolved when set and resolved again
// when the effective appearance changes. Hover is reported only while the window
// is active and, as with tracking areas, not during a drag; the release settles it.
//
// A layer does not clip to its bounds: a view's shadow, and drawing it places
// beyond its rectangle (see contentSpill), show outside it. Qt clips every widget
// to its parent, so what spills is painted by the view's ancestors: each pixel by
// the deepest View on the way up whose rectangle holds it, after that view's own
// layer and before its children. A button in a row exactly as tall as itself
// therefore glows as one placed loose. Spills stop at an ancestor that clips
// (clipsToBounds, or a scroll area's viewport), and show only where some View
// ancestor lies beneath.
class View : public QWidget {
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    void setLayerBackground(const DynamicColor& color); // an invalid colour clears it
    void setCornerRadius(double radius);
    void setBorder(double width, const DynamicColor& color = {});
    // Offset in y-down coordinates (positive y moves the shadow down). The radius
    // is the blur's standard deviation, in points.
    void setShadow(const DynamicColor& color, double opacity, double radius, QPointF offset);
    void setShadowOpacity(double opacity);
    // Opacity of the layer and alpha of the view multiply; both fade the subtree.
    void setLayerOpacity(double opacity);
    void setAlphaValue(double alpha);
    // A clipping layer casts no shadow and nothing drawn in it spills.
    void setClipsToBounds(bool clips);

    QColor layerBackground() const { return m_background; }
    QColor borderColor() const { return m_borderColor; }
    double cornerRadius() const { return m_cornerRadius; }
    double borderWidth() const { return m_borderWidth; }
    QColor shadowColor() const { return m_shadowColor; }
    double shadowOpacity() const { return m_shadowOpacity; }
    double shadowRadius() const { return m_shadowRadius; }
    QPointF shadowOffset() const { return m_shadowOffset; }
    double layerOpacity() const { return m_layerOpacity; }
    double alphaValue() const { return m_alpha; }
    bool clipsToBounds() const { return m_clips; }

    bool castsShadow() const;
    // Everything the view draws, in its own coordinates: its rectangle, its shadow
    // and any content beyond its rectangle.
    QRectF spillRect() const;
    bool spills() const;
    // How many times spilling views were looked at, for a widget's event or a
    // View's paint, since the program started: the work must follow the views
    // inside the widget, whatever spills elsewhere.
    static quint64 spillVisitsForTesting();

    Appearance effectiveAppearance() const { return Appearances::effective(this); }
    void setAppearance(std::optional<Appearance> appearance) { Appearances::setExplicitAppearance(this, appearance); }

    void setHoverTracking(bool on);
    bool isHovering() const { return m_hovering; }

protected:
    // Called after the stored layer colours were resolved for the new appearance.
    virtual void effectiveAppearanceChanged() {}
    // Custom drawing over the layer background, under the border, in y-down coordinates.
    virtual void draw(QPainter& painter);
    // The part of draw() that lies beyond the view's rectangle (own coordinates);
    // empty when draw() stays inside. Ancestors call draw() again to paint it.
    virtual QRectF contentSpill() const { return {}; }
    // The shape that casts the shadow; the rounded rectangle of the layer by default.
    virtual QPainterPath shadowShape() const;
    // Call when contentSpill() or shadowShape() may have changed.
    void spillChanged();
    virtual void hoverEntered(const QPointF& position);
    virtual void hoverMoved(const QPointF& position);
    virtual void hoverExited();

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class SpillTracker;

    void updateOpacityEffect();
    bool updateTracking();
    void resolveLayerColors();
    void setHovering(bool hovering, const QPointF& position);
    bool windowIsActive() const;
    // Where the shadow reaches, in the view's coordinates.
    QRectF shadowBounds() const;
    void paintShadow(QPainter& painter);
    void paintDescendantSpills(QPainter& painter, const QRegion& exposed);
    // Repaints where the spill was last shown and where it lies now.
    void invalidateSpill();

    DynamicColor m_backgroundSource;
    DynamicColor m_borderSource;
    DynamicColor m_shadowSource;
    QColor m_background;
    QColor m_borderColor;
    QColor m_shadowColor;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    double m_shadowOpacity = 0;
    double m_shadowRadius = 3;
    QPointF m_shadowOffset{0, 3};
    double m_layerOpacity = 1;
    double m_alpha = 1;
    bool m_clips = false;
    bool m_hoverTracking = false;
    bool m_hovering = false;
    bool m_tracked = false;
    Appearance m_lastAppearance;
    QGraphicsOpacityEffect* m_opacityEffect = nullptr;
    mutable std::optional<QRectF> m_shadowBounds; // at m_shadowBoundsSize, offset included
    mutable QSize m_shadowBoundsSize;
    QPointer<QWidget> m_shownWindow;
    QRect m_shownSpill; // in m_shownWindow's coordinates
    // The last shadow drawn, kept while its shape, radius, colour and scale stay.
    QImage m_shadowImage;
    QPointF m_shadowOrigin;
    QPainterPath m_shadowShape;
    QColor m_shadowDrawnColor;
    double m_shadowDrawnRadius = -1;
};
