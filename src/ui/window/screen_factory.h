#pragma once

#include "engine/app_screen.h"

class AppState;
class QWidget;
class ScreenView;

namespace ScreenFactory {

// A new view for `screen`; the caller takes ownership. `host` is accepted and not used.
ScreenView* view(AppScreen screen, AppState& state, QWidget* host);

} // namespace ScreenFactory
