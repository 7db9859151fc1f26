#pragma once

#include "platform/ui/view.h"

// A thin capsule groove with a filled share, at least 4 points of fill.
class ProgressTrack : public View {
    Q_OBJECT

public:
    explicit ProgressTrack(QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress); // kept as given; clamped when drawn
    const DynamicColor& fillColor() const { return m_fillColor; }
    void setFillColor(const DynamicColor& color);
    bool usesGradient() const { return m_usesGradient; }
    void setUsesGradient(bool uses);

    static double fillWidth(double trackWidth, double progress);

protected:
    void draw(QPainter& painter) override;

private:
    double m_progress = 0;
    DynamicColor m_fillColor;
    bool m_usesGradient = false;
};
