#pragma once

#include <QRectF>
#include <QScrollArea>

#include <optional>

// A scroll area whose document, when no taller than the viewport, stays at the
// top instead of being centred or pushed to the bottom.
class TopPinnedClipView : public QScrollArea {
    Q_OBJECT

public:
    explicit TopPinnedClipView(QWidget* parent = nullptr);

    bool isFlipped() const { return true; }

    // The visible rectangle for a proposed one: short documents pin to y 0.
    static QRectF constrainBoundsRect(const QRectF& proposed, std::optional<double> documentHeight, double clipHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pinIfShort();
};
