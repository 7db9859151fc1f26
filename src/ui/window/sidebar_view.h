#pragma once

#include "engine/app_screen.h"
#include "platform/ui/view.h"

#include <QMap>

class AppState;
class NavRowView;
class QVBoxLayout;

// The 240-point column on the left of the window: every screen in three
// titled sections, the shown one marked, sizes next to four of them. It has
// no background of its own; the window's glass shows through.
class SidebarView : public View {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 240;

    explicit SidebarView(QWidget* parent = nullptr);

    // Marks the shown screen's row and sets the size badges.
    void reload(const AppState& state);

    NavRowView* row(AppScreen screen) const { return m_rows.value(screen); }

    // The size text a row shows, or none (none at all while a scan runs).
    static std::optional<QString> sizeBadge(AppScreen screen, const AppState& state);

Q_SIGNALS:
    void navigate(AppScreen screen);

private:
    QVBoxLayout* m_stack = nullptr;
    QMap<AppScreen, NavRowView*> m_rows;
};
