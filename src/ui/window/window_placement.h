#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the main window opens: at its default size, centred in the screen's
// work area, unless the work area is smaller; then as large as the work area
// allows (never below the window's minimum), so the title bar and the bottom
// edge stay on the screen.
namespace WindowPlacement {

// The window's own geometry (without the frame the window manager adds).
// `frame` is the frame around it, as far as it is known.
QRect fitted(QSize preferred, QSize minimum, const QRect& available, const QMargins& frame);

} // namespace WindowPlacement
