#pragma once

#include <QPointer>
#include <QRectF>
#include <QScrollArea>

#include <optional>

// A vertical scroll area whose document takes the viewport's width and keeps
// its own height: a document shorter than the view stays that short, pinned to
// the top, instead of being stretched, centred or pushed to the bottom; a
// taller one scrolls. The document's own height is what its layout asks for at
// that width, or, without a layout, the height it was given.
class TopPinnedClipView : public QScrollArea {
    Q_OBJECT

public:
    explicit TopPinnedClipView(QWidget* parent = nullptr);

    bool isFlipped() const { return true; }

    // The visible rectangle for a proposed one: short documents pin to y 0.
    static QRectF constrainBoundsRect(const QRectF& proposed, std::optional<double> documentHeight, double clipHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitDocument();
    void pinIfShort();

    QPointer<QWidget> m_watched;
    bool m_fitting = false;
};
