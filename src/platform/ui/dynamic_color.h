#pragma once

#include "platform/ui/appearance.h"

#include <QColor>

class QWidget;

// A colour with a light and a dark variant, chosen when it is resolved (at
// paint time, or when a layer colour is applied). A fixed colour has both
// variants equal.
class DynamicColor {
public:
    DynamicColor() = default;
    DynamicColor(const QColor& fixed) : m_light(fixed), m_dark(fixed) {} // NOLINT: implicit on purpose
    DynamicColor(const QColor& light, const QColor& dark) : m_light(light), m_dark(dark) {}

    QColor resolve(Appearance appearance) const { return appearance == Appearance::dark ? m_dark : m_light; }
    QColor resolve(const QWidget* view) const;

    const QColor& light() const { return m_light; }
    const QColor& dark() const { return m_dark; }
    bool isValid() const { return m_light.isValid() || m_dark.isValid(); }
    DynamicColor withAlpha(double alpha) const;

    friend bool operator==(const DynamicColor&, const DynamicColor&) = default;

private:
    QColor m_light;
    QColor m_dark;
};
