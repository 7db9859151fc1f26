#pragma once

#include "platform/ui/view.h"

#include <QColor>
#include <QString>

// The ring of the scanning Overview: a grey track, a green-teal-blue arc from
// the top, clockwise, for the progress, and the percentage in the middle.
class ScanRingView : public View {
    Q_OBJECT

public:
    explicit ScanRingView(QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QString percentText() const { return m_percentText; }
    void setPercentText(const QString& text);

    // Number of arc segments drawn for a progress (0 when only the track shows).
    static int segmentCount(double progress);
    // The colour of the segment that starts at t (0 to 1 along the arc).
    static QColor segmentColor(double t, double progress);
    // a + (b - a) x amount per component, amount clamped to 0...1, alpha 1.
    static QColor blend(const QColor& a, const QColor& b, double amount);

protected:
    void draw(QPainter& painter) override;

private:
    void drawPercent(QPainter& painter);

    double m_progress = 0;
    QString m_percentText = QStringLiteral("0%");
};
