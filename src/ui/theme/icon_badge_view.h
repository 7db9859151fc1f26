#pragma once

#include "engine/app_screen.h"
#include "platform/ui/view.h"

class SymbolImageView;

// The rounded-square screen badge: the screen's gradient, a light rim along the
// top and a white symbol in a 15 x 15 image view.
class IconBadgeView : public View {
    Q_OBJECT

public:
    explicit IconBadgeView(QWidget* parent = nullptr);

    AppScreen screen() const { return m_screen; }
    void setScreen(AppScreen screen);
    void setSymbol(const QString& symbolName);
    void setBadgeSize(double size);

    double badgeSize() const { return m_size; }
    double glyphPointSize() const { return m_glyphPointSize; }
    SymbolImageView* imageView() const { return m_imageView; }

    QSizeF intrinsicContentSize() const { return {m_size, m_size}; }
    QSize sizeHint() const override;

    // Radius of the drawn square and of the layer for a badge size.
    static double radiusForSize(double size);
    static double glyphSizeForSize(double size);

protected:
    void draw(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SymbolImageView* m_imageView = nullptr;
    double m_size = 24;
    double m_glyphPointSize = 12.5;
    AppScreen m_screen = AppScreen::overview;
};
