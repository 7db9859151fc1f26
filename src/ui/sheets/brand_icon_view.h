#pragma once

#include "platform/ui/view.h"

#include <QImage>

// An image scaled proportionally into the view's bounds, centred, and clipped
// to rounded corners: the artwork at the top of the welcome and access pages.
class BrandIconView : public View {
    Q_OBJECT

public:
    explicit BrandIconView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    static constexpr double imageCornerRadius = 15.84;

protected:
    void draw(QPainter& painter) override;

private:
    QImage m_image;
};
