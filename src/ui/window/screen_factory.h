#pragma once

#include "engine/app_screen.h"

class AppState;
class ScreenView;

namespace ScreenFactory {

// A new view for `screen`; the caller takes ownership.
ScreenView* view(AppScreen screen, AppState& state);

} // namespace ScreenFactory
