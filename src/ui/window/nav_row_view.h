#pragma once

#include "engine/app_screen.h"
#include "platform/ui/view.h"

#include <QString>

#include <optional>

class IconBadgeView;
class TextLabel;

// One row of the sidebar: the screen's badge and title, a size on the right
// and, for the screens not built yet, a small "1.1" tag. It reports a press at
// once, without waiting for the release.
class NavRowView : public View {
    Q_OBJECT

public:
    static constexpr int rowHeight = 34;

    explicit NavRowView(AppScreen screen, QWidget* parent = nullptr);

    AppScreen screen() const { return m_screen; }
    bool isSelected() const { return m_selected; }

    void reload(bool selected, const std::optional<QString>& sizeBadge);

    IconBadgeView* badge() const { return m_badge; }
    TextLabel* titleLabel() const { return m_titleLabel; }
    TextLabel* sizeLabel() const { return m_sizeLabel; }
    TextLabel* soonPill() const { return m_soonPill; }

    QSize sizeHint() const override { return {200, rowHeight}; }

Q_SIGNALS:
    void pressed(AppScreen screen);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hoverEntered(const QPointF& position) override;
    void hoverExited() override;

private:
    void applyChrome();
    void layoutContent();

    AppScreen m_screen;
    IconBadgeView* m_badge = nullptr;
    TextLabel* m_titleLabel = nullptr;
    TextLabel* m_sizeLabel = nullptr;
    TextLabel* m_soonPill = nullptr;
    bool m_selected = false;
};
