#include "ui/theme/glass_effect_view.h"

GlassEffectView::GlassEffectView(Kind kind, QWidget* parent) : View(parent), m_kind(kind) {
    if (kind == Kind::windowShell)
        setAppearance(Appearance::dark);
    setLayerBackground(fill(kind));
}

DynamicColor GlassEffectView::fill(Kind kind) {
    switch (kind) {
    case Kind::windowShell:
        // Full-screen material: a deep, nearly opaque slate.
        return QColor::fromRgbF(22 / 255.f, 27 / 255.f, 33 / 255.f, 0.94f);
    case Kind::floating:
        // Heads-up material: frosted in light, smoked in dark.
        return {QColor::fromRgbF(236 / 255.f, 240 / 255.f, 244 / 255.f, 0.90f),
                QColor::fromRgbF(30 / 255.f, 35 / 255.f, 42 / 255.f, 0.88f)};
    }
    return {};
}
