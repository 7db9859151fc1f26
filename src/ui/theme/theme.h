#pragma once

#include "engine/app_screen.h"
#include "engine/map_palette.h"
#include "platform/ui/dynamic_color.h"

#include <QColor>
#include <QString>

class QWidget;
class View;

// The colour vocabulary of the interface. The storage-map colours are the
// engine's (MapPalette).
namespace Theme {

// A colour from 0xRRGGBB, shared with the engine's map palette.
using MapPalette::colorFromHex;

// Fixed: the same in both appearances.
const QColor& sky();
const QColor& night();
// White at an opacity: the rims, highlights and glass of the drawn controls.
QColor white(double alpha);

// Follow the light and dark appearance; resolved when drawn.
namespace Colors {
const DynamicColor& text();
const DynamicColor& muted();
const DynamicColor& separator();
const DynamicColor& content();
const DynamicColor& contentAlt();
const DynamicColor& accent();
const DynamicColor& onAccent();
const DynamicColor& safeText();
const DynamicColor& safeFill();
const DynamicColor& askText();
const DynamicColor& askFill();
const DynamicColor& overlay();
const DynamicColor& navSelected();
} // namespace Colors

// Aliases of Colors::text and Colors::muted.
const DynamicColor& ink();
const DynamicColor& muted();

struct GradientPair {
    QColor top; // the lighter one, drawn at the top of the shape
    QColor bottom;
};
GradientPair sectionGradient(AppScreen screen);

// The main content panel: rounded, unclipped, Theme.night fill, hairline border
// and a soft shadow below. Safe to call again after an appearance change.
void applyContentPanelStyle(View* panel);

// Marks the view and its whole subtree for repainting, parents first.
void refreshAppearance(QWidget* root);

} // namespace Theme

namespace SFSymbol {
// The system symbol name shown for a screen (sidebar, badges, tiles).
QString forScreen(AppScreen screen);
} // namespace SFSymbol
