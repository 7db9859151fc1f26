/*
 * Builds the interface's fonts: system() and monospaced() pick a base font, then sized() converts
 * the requested size and applies the mapped weight and kerning. uiFamily caches the installed
 * families and the system family once per process, so fonts installed later are not seen.
 */
#include "platform/ui/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace Fonts {

QFont::Weight qtWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight: return QFont::Thin;
    case FontWeight::thin: return QFont::ExtraLight;
    case FontWeight::light: return QFont::Light;
    case FontWeight::regular: return QFont::Normal;
    case FontWeight::medium: return QFont::Medium;
    case FontWeight::semibold: return QFont::DemiBold;
    case FontWeight::bold: return QFont::Bold;
    }
    // Reached only for a value outside the enumerators.
    return QFont::Normal;
}

// Points are 1/72 inch, so 13 pixels at 96 logical DPI become 13 × 72 / 96 = 9.75 points. Without
// a screen, or with a non-positive DPI, 96 is used.
double pointSizeForPixels(double pixels) {
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    if (dpi <= 0)
        dpi = 96.0;
    return pixels * 72.0 / dpi;
}

static bool isMonospaced(const QFont& font) {
    // fontconfig does not flag every monospaced face as fixed pitch; measure instead.
    const QFontMetricsF metrics(font);
    return qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
}

// The size is taken as pixels and converted, so text keeps its pixel height whatever the DPI.
static QFont sized(QFont font, double pointSize, FontWeight weight) {
    font.setPointSizeF(pointSizeForPixels(pointSize));
    font.setWeight(qtWeight(weight));
    font.setKerning(true);
    return font;
}

QString chooseFamily(const QStringList& installedFamilies, const QString& systemFamily, double pointSize) {
    const QString text = QString::fromLatin1(textFamily);
    const QString display = QString::fromLatin1(displayFamily);
    // Without Inter the system family is used at every size, even when Inter Display is installed;
    // names match ignoring case.
    if (!installedFamilies.contains(text, Qt::CaseInsensitive))
        return systemFamily;
    // At 20 with both installed, the display cut is chosen; at 20 with only Inter, Inter.
    if (pointSize >= displayFromSize && installedFamilies.contains(display, Qt::CaseInsensitive))
        return display;
    return text;
}

static const QString& systemFamily() {
    static const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family;
}

QString uiFamily(double pointSize) {
    static const QStringList installed = QFontDatabase::families();
    return chooseFamily(installed, systemFamily(), pointSize);
}

QFont system(double pointSize, FontWeight weight) {
    const QString family = uiFamily(pointSize);
    // Starting from the system font keeps its other attributes, not just its family name.
    if (family == systemFamily())
        return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), pointSize, weight);
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    return sized(font, pointSize, weight);
}

QFont monospaced(double pointSize, FontWeight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!isMonospaced(font)) {
        // Some platform themes (offscreen, minimal) hand back the proportional font.
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    return sized(font, pointSize, weight);
}

QFont withKerning(QFont font, double kern) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    return font;
}

} // namespace Fonts
