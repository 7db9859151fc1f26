#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold };

// The interface's typeface is Inter, weight for weight, falling back to the
// system's UI font where Inter is not installed; monospaced text uses the
// system's fixed font. From 20 points up, text is set in Inter's display cut
// (tighter spacing, finer detail), as the platform's own UI font switches to
// its display design at that size. Sizes are given in points as the interface specifies
// them; one point is one device-independent pixel, whatever the screen's
// logical DPI says.
namespace Fonts {

QFont system(double pointSize, FontWeight weight = FontWeight::regular);
QFont monospaced(double pointSize, FontWeight weight = FontWeight::regular);
// Extra space between characters in points (negative tightens).
QFont withKerning(QFont font, double kern);
// Ultra-light is the lightest weight (100), thin the next (200), bold 700.
QFont::Weight qtWeight(FontWeight weight);
// The size handed to QFont::setPointSizeF so the text is `pixels` high.
double pointSizeForPixels(double pixels);

constexpr const char* textFamily = "Inter";
constexpr const char* displayFamily = "Inter Display";
constexpr double displayFromSize = 20;
// The family the interface draws text of this size with.
QString uiFamily(double pointSize = 13);
// The choice itself, for a given list of installed families.
QString chooseFamily(const QStringList& installedFamilies, const QString& systemFamily, double pointSize);

} // namespace Fonts
