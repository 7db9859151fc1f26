#pragma once

#include "platform/ui/fonts.h"
#include "platform/ui/view.h"

#include <QColor>
#include <QString>

class TextLabel;

// A row of the Storage Map: a rounded colour swatch, a name that gives way at
// its tail, and a size at the right edge that keeps its room.
class SwatchRowView : public View {
    Q_OBJECT

public:
    struct Metrics {
        int height;
        int swatch;      // side of the square
        int edge;        // from the swatch to the left edge and the size to the right edge
        int nameGap;     // between swatch and name
        int sizeMinimum; // width kept for the size
        int nameSizeGap; // at least between name and size
        double nameSize;
        double sizeSize;
    };

    SwatchRowView(const Metrics& metrics, const QString& name, const QString& size, const QColor& color,
                  QWidget* parent = nullptr);

    TextLabel* nameLabel() const { return m_name; }
    TextLabel* sizeLabel() const { return m_size; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Metrics m_metrics;
    View* m_swatch = nullptr;
    TextLabel* m_name = nullptr;
    TextLabel* m_size = nullptr;
};
