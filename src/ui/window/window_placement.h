#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the main window opens: at its default size, centred in the screen's
// work area, unless the work area is smaller; then as large as the work area
// allows, so the title bar and the bottom edge stay on the screen. The window's
// minimum gives way only where the work area is smaller than it.
namespace WindowPlacement {

// The least size the window may have on that work area: `minimum`, unless the
// room inside the work area (less `frame`) is smaller.
QSize minimumSize(QSize minimum, const QRect& available, const QMargins& frame);

// The window's own geometry (without the frame the window manager adds).
// `frame` is the frame around it, as far as it is known.
QRect fitted(QSize preferred, QSize minimum, const QRect& available, const QMargins& frame);

} // namespace WindowPlacement
