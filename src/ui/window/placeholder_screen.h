#pragma once

#include "ui/window/screen_view.h"

// Stands in for a screen that is not built yet: its title, centred.
class PlaceholderScreen : public ScreenView {
    Q_OBJECT

public:
    PlaceholderScreen(AppScreen screen, AppState& state, QWidget* parent = nullptr);
};
