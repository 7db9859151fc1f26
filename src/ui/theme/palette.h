#pragma once

#include "platform/ui/appearance.h"

#include <QPalette>

namespace Theme {

// Colours for Qt's own widgets (scroll bars, message boxes, file dialogs, menus)
// so they match the drawn views in each appearance.
QPalette palette(Appearance appearance);

// Changes the application's appearance and the stock widgets' palette together.
void setApplicationAppearance(Appearance appearance);

} // namespace Theme
