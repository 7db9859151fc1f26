/*
 * Resolves a light/dark colour pair against a view's effective appearance, and derives copies with
 * one alpha on both variants.
 */
#include "platform/ui/dynamic_color.h"

QColor DynamicColor::resolve(const QWidget* view) const { return resolve(Appearances::effective(view)); }

DynamicColor DynamicColor::withAlpha(double alpha) const {
    QColor light = m_light;
    QColor dark = m_dark;
    light.setAlphaF(float(alpha));
    dark.setAlphaF(float(alpha));
    return DynamicColor(light, dark);
}
