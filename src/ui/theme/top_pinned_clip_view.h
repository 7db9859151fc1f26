#pragma once

#include <QMargins>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>

#include <optional>

// A vertical scroll area whose document takes the viewport's width and keeps
// its own height: a document shorter than the view stays that short, pinned to
// the top, instead of being stretched, centred or pushed to the bottom; a
// taller one scrolls. The document's own height is what its layout asks for at
// that width, or, without a layout, the height it was given.
//
// Content insets add room around the document that scrolls with it, as under a
// bar floating over the bottom of the view: the document can scroll that far
// past its end and is still drawn beneath. Scroller insets keep the scroll bar
// out of those edges.
class TopPinnedClipView : public QScrollArea {
    Q_OBJECT

public:
    explicit TopPinnedClipView(QWidget* parent = nullptr);

    bool isFlipped() const { return true; }

    QMargins contentInsets() const { return m_contentInsets; }
    void setContentInsets(const QMargins& insets); // top and bottom are used
    QMargins scrollerInsets() const { return m_scrollerInsets; }
    void setScrollerInsets(const QMargins& insets); // top and bottom are used

    // The visible rectangle for a proposed one: short documents pin to y 0.
    static QRectF constrainBoundsRect(const QRectF& proposed, std::optional<double> documentHeight, double clipHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitDocument();
    void pinIfShort();
    // Extends the scroll range by the content insets and places the document
    // below the top inset; keeps `value` (clamped) when one is given.
    void applyInsets(std::optional<int> value = std::nullopt);
    // Below the top inset, at the scroll bar's offset.
    void placeDocument();
    void placeScroller();

    QMargins m_contentInsets;
    QMargins m_scrollerInsets;
    bool m_placingScroller = false;

    QPointer<QWidget> m_watched;
    bool m_fitting = false;
};
