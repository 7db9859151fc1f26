#pragma once

#include <QByteArray>
#include <QSize>

namespace testing_support {

// The offscreen platform with one screen of `size` (work area and all), as a
// QT_QPA_PLATFORM value; the screen's description lives in a file that stays
// until the process ends.
QByteArray offscreenPlatform(QSize size);

// Renders without a display unless QT_QPA_PLATFORM names another platform; a
// bare "offscreen" gets a desktop-sized screen, since the platform's own is
// smaller than the main window. Call it before the application object is made.
void renderOffscreenUnlessTold();

} // namespace testing_support
