#pragma once

#include "ui/window/screen_view.h"

// The screens that are not built yet: their badge, name and what they will
// do, and a note on what the next version brings.
class ComingSoonScreen : public ScreenView {
    Q_OBJECT

public:
    ComingSoonScreen(AppScreen screen, AppState& state, QWidget* parent = nullptr);

    static QString noteTitle();
    static QString noteText();

    // Opens the note as an alert on the window.
    void showNote();
};
