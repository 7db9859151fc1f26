#pragma once

#include "platform/ui/appearance.h"
#include "platform/ui/dynamic_color.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class LayerEffect;

// The base of every drawn view: paints a layer style (background, corner radius,
// border; shadow and opacity through one graphics effect) and keeps its own
// appearance. Layer colours are snapshots, as a compositor layer would hold them:
// they are resolved when set and resolved again when the effective appearance
// changes. Hover is reported only while the window is active and, as with
// tracking areas, not during a drag; the release settles it.
class View : public QWidget {
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    void setLayerBackground(const DynamicColor& color); // an invalid colour clears it
    void setCornerRadius(double radius);
    void setBorder(double width, const DynamicColor& color = {});
    // Offset in y-down coordinates (positive y moves the shadow down).
    void setShadow(const DynamicColor& color, double opacity, double radius, QPointF offset);
    void setShadowOpacity(double opacity);
    // Opacity of the layer and alpha of the view multiply; both fade the subtree.
    void setLayerOpacity(double opacity);
    void setAlphaValue(double alpha);
    // A clipping layer casts no shadow.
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

    Appearance effectiveAppearance() const { return Appearances::effective(this); }
    void setAppearance(std::optional<Appearance> appearance) { Appearances::setExplicitAppearance(this, appearance); }

    void setHoverTracking(bool on);
    bool isHovering() const { return m_hovering; }

protected:
    // Called after the stored layer colours were resolved for the new appearance.
    virtual void effectiveAppearanceChanged() {}
    // Custom drawing over the layer background, under the border, in y-down coordinates.
    virtual void draw(QPainter& painter);
    virtual void hoverEntered(const QPointF& position);
    virtual void hoverMoved(const QPointF& position);
    virtual void hoverExited();

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateEffect();
    void resolveLayerColors();
    void setHovering(bool hovering, const QPointF& position);
    bool windowIsActive() const;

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
    Appearance m_lastAppearance;
    LayerEffect* m_effect = nullptr;
};
