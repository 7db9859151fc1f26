/*
 * Returns translucent near-black and near-white pairs, built once on first call and kept for the
 * program's life.
 */
#include "platform/ui/system_colors.h"

namespace SystemColors {

const DynamicColor& label() {
    static const DynamicColor color(QColor::fromRgbF(0, 0, 0, 0.85f), QColor::fromRgbF(1, 1, 1, 0.85f));
    return color;
}

const DynamicColor& secondaryLabel() {
    static const DynamicColor color(QColor::fromRgbF(0, 0, 0, 0.5f), QColor::fromRgbF(1, 1, 1, 0.55f));
    return color;
}

} // namespace SystemColors
