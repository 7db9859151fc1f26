#pragma once

#include "engine/app_screen.h"
#include "platform/ui/dynamic_color.h"
#include "platform/ui/fonts.h"

#include <QString>

class IconBadgeView;
class PillButton;
class TextLabel;

// Every screen and sheet makes its labels and buttons here. The results have
// no parent; callers place them.

// One line, truncated at the tail.
TextLabel* makeLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color,
                     Qt::Alignment align = Qt::AlignLeft);
// Left aligned, word-wrapped, no line limit, gives way horizontally.
TextLabel* makeMultilineLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color);

PillButton* makeAccentButton(const QString& title);
PillButton* makeGhostButton(const QString& title);

// The badge of `screen` (its gradient and symbol), `side` points square and
// fixed at that size.
IconBadgeView* makeScreenBadge(AppScreen screen, int side);
