#pragma once

#include "platform/ui/view.h"

// The blue card at the top of the Overview: a deep base, a radial glow from
// the top left and a soft diagonal streak, under whatever it holds.
class HeroCardView : public View {
    Q_OBJECT

public:
    explicit HeroCardView(QWidget* parent = nullptr);

    static constexpr double radius = 24;
    // The streak's rectangle before rotation, centred on the returned point.
    static QRectF streakRect(const QSizeF& bounds);
    static QPointF streakCentre(const QSizeF& bounds);

protected:
    void draw(QPainter& painter) override;
};
