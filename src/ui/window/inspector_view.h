#pragma once

#include "engine/cache_item.h"
#include "platform/ui/view.h"

#include <QList>

#include <functional>
#include <optional>

class FlippedView;
class PillButton;
class TextLabel;
class TopPinnedClipView;

// The column at the right of the Clean screen that explains one finding: what
// it is, whether it comes back, its size and where it lives, with Reveal and
// Never touch. It knows nothing of the application state: its two actions go
// to the callbacks its owner sets.
class InspectorView : public View {
    Q_OBJECT

public:
    static constexpr int kWidth = 292;

    explicit InspectorView(QWidget* parent = nullptr);

    std::function<void(const CacheItem&)> onReveal;
    std::function<void(const CacheItem&)> onNever;

    const std::optional<CacheItem>& item() const { return m_item; }

    // Shows `item` (or "Select an item"); the same item again changes nothing.
    void reload(const std::optional<CacheItem>& item);

    // The two buttons' actions; nothing happens without an item or a callback.
    void reveal();
    void neverTouch();

    // The content stack's views from the top, for tests and layout. They
    // scroll when the column is lower than they are (a small window).
    const QList<QWidget*>& stackViews() const { return m_stack; }
    TopPinnedClipView* scroll() const { return m_scroll; }
    PillButton* revealButton() const { return m_revealButton; }
    PillButton* neverButton() const { return m_neverButton; }
    // "Select an item", shown only without an item; null while one is shown.
    TextLabel* placeholder() const;

    // The column ends in the bottom right corner of the window's content
    // panel; its fill follows that corner's rounding.
    static constexpr double kPanelCornerRadius = 20;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void draw(QPainter& painter) override;

private:
    void layoutContent();

    std::optional<CacheItem> m_item;
    View* m_hairline = nullptr;
    TopPinnedClipView* m_scroll = nullptr;
    FlippedView* m_document = nullptr;
    bool m_layingOut = false;
    TextLabel* m_placeholder = nullptr;
    QList<QWidget*> m_stack;
    QList<int> m_spacingAfter;
    QWidget* m_buttonRow = nullptr;
    PillButton* m_revealButton = nullptr;
    PillButton* m_neverButton = nullptr;
};
