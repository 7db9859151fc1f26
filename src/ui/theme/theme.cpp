/*
 * Defines the theme's colours as function-local statics. Each is built on its first call and
 * returned by reference from then on, so callers may keep the reference. dynamic pairs a light and
 * a dark hex value; rgba and black build a colour at a given opacity. The file also maps each
 * AppScreen to its gradient and symbol name, styles the content panel and repaints a widget tree.
 */
#include "ui/theme/theme.h"

#include "platform/ui/view.h"

#include <QWidget>

namespace {

DynamicColor dynamic(quint32 light, quint32 dark) { return {Theme::colorFromHex(light), Theme::colorFromHex(dark)}; }

// Channels from 0 to 255 are scaled to 0 to 1, so 255 becomes 1.0.
QColor rgba(int r, int g, int b, double alpha) {
    return QColor::fromRgbF(r / 255.f, g / 255.f, b / 255.f, float(alpha));
}

QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }

} // namespace

namespace Theme {

const QColor& sky() {
    static const QColor color = colorFromHex(0x7FB8E6);
    return color;
}

const QColor& night() {
    static const QColor color = colorFromHex(0x0E1318);
    return color;
}

QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

namespace Colors {

// Each use defines one accessor with its own static, initialised once on first call, with
// initialisation that is thread-safe under C++ rules.
#define DUSKMERE_COLOR(name, init)                                                                                     \
    const DynamicColor& name() {                                                                                       \
        static const DynamicColor color = init;                                                                        \
        return color;                                                                                                  \
    }

DUSKMERE_COLOR(text, dynamic(0x14202B, 0xF2F5F8))
DUSKMERE_COLOR(muted, dynamic(0x667585, 0x9AA8B6))
DUSKMERE_COLOR(separator, DynamicColor(rgba(20, 40, 60, 0.10), white(0.10)))
DUSKMERE_COLOR(content, dynamic(0xFFFFFF, 0x0E1318))
DUSKMERE_COLOR(contentAlt, dynamic(0xF2F5F9, 0x182028))
DUSKMERE_COLOR(accent, dynamic(0x2F6FA6, 0x7FB8E6))
DUSKMERE_COLOR(onAccent, dynamic(0xFFFFFF, 0x06131F))
DUSKMERE_COLOR(safeText, dynamic(0x1F8A5B, 0x6FD0A2))
DUSKMERE_COLOR(safeFill, DynamicColor(rgba(63, 168, 119, 0.16), rgba(111, 208, 162, 0.16)))
DUSKMERE_COLOR(askText, dynamic(0xA35A00, 0xF2B34D))
DUSKMERE_COLOR(askFill, DynamicColor(rgba(242, 179, 77, 0.24), rgba(242, 179, 77, 0.20)))
DUSKMERE_COLOR(overlay, DynamicColor(white(0.35), black(0.35)))
DUSKMERE_COLOR(navSelected, DynamicColor(rgba(120, 150, 180, 0.28), white(0.14)))

#undef DUSKMERE_COLOR

} // namespace Colors

// Returns the same object as Colors::text, so the two references share one address.
const DynamicColor& ink() { return Colors::text(); }
const DynamicColor& muted() { return Colors::muted(); }

// Each case returns directly. The trailing return is reached only for a value outside the listed
// enumerators and falls back to the overview gradient.
GradientPair sectionGradient(AppScreen screen) {
    const auto pair = [](quint32 top, quint32 bottom) { return GradientPair{colorFromHex(top), colorFromHex(bottom)}; };
    switch (screen) {
    case AppScreen::overview: return pair(0x5FA6DA, 0x2D6DA4);
    case AppScreen::clean: return pair(0x7FCBE6, 0x2F95C4);
    case AppScreen::storageMap: return pair(0x58C193, 0x2A8F63);
    case AppScreen::largeFiles: return pair(0xF6C36B, 0xD9902B);
    case AppScreen::apps: return pair(0x8AA0C4, 0x556E99);
    case AppScreen::builders: return pair(0x6B8197, 0x34465A);
    case AppScreen::history: return pair(0x5FD0C8, 0x2A8F8F);
    case AppScreen::duplicates: return pair(0xF3A6C8, 0xC9578F);
    case AppScreen::maintenance: return pair(0xB4BCC6, 0x6F7B88);
    }
    return pair(0x5FA6DA, 0x2D6DA4);
}

// A null panel is ignored. Each call sets the same values outright, so repeated calls don't stack.
void applyContentPanelStyle(View* panel) {
    if (!panel)
        return;
    panel->setCornerRadius(20);
    panel->setClipsToBounds(false);
    panel->setLayerBackground(night());
    panel->setBorder(0.5, Colors::separator());
    panel->setShadow(QColor(Qt::black), 0.28, 18, QPointF(0, 4));
}

// Only direct children are taken at each level, and recursion covers the rest, so each widget is
// updated once, with its parent before it.
void refreshAppearance(QWidget* root) {
    if (!root)
        return;
    root->update();
    const auto children = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        refreshAppearance(child);
}

} // namespace Theme

namespace SFSymbol {

QString forScreen(AppScreen screen) {
    switch (screen) {
    case AppScreen::overview: return QStringLiteral("circle.grid.2x2.fill");
    case AppScreen::clean: return QStringLiteral("trash");
    case AppScreen::storageMap: return QStringLiteral("chart.pie.fill");
    case AppScreen::largeFiles: return QStringLiteral("doc.fill");
    case AppScreen::apps: return QStringLiteral("square.grid.2x2.fill");
    case AppScreen::builders: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case AppScreen::history: return QStringLiteral("clock.arrow.circlepath");
    case AppScreen::duplicates: return QStringLiteral("doc.on.doc");
    case AppScreen::maintenance: return QStringLiteral("wrench.and.screwdriver");
    }
    // A value outside the listed screens gets an empty name.
    return {};
}

} // namespace SFSymbol
