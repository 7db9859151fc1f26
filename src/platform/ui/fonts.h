#pragma once

#include <QFont>

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold };

// Sizes are given in points as the interface specifies them; one point is one
// device-independent pixel, whatever the screen's logical DPI says.
namespace Fonts {

QFont system(double pointSize, FontWeight weight = FontWeight::regular);
QFont monospaced(double pointSize, FontWeight weight = FontWeight::regular);
// Extra space between characters in points (negative tightens).
QFont withKerning(QFont font, double kern);
QFont::Weight qtWeight(FontWeight weight);
// The size handed to QFont::setPointSizeF so the text is `pixels` high.
double pointSizeForPixels(double pixels);

} // namespace Fonts
