/*
 * Builds the Qt palette that stock widgets use from the theme's colours for a given appearance,
 * and applies it together with the application-wide appearance. Text, muted, accent, alternate and
 * on-accent colours come from the theme's dynamic colours resolved for that appearance. Window,
 * base, button and bevel shades are fixed per appearance. The same roles are filled for the
 * active, inactive and disabled groups, and only the disabled group swaps in muted ink.
 */
#include "ui/theme/palette.h"

#include "ui/theme/theme.h"

#include <QApplication>

// Each dynamic colour is resolved once, up front, for the requested appearance rather than for any
// widget's own appearance.
QPalette Theme::palette(Appearance appearance) {
    const bool dark = appearance == Appearance::dark;
    const QColor text = Colors::text().resolve(appearance);
    const QColor muted = Colors::muted().resolve(appearance);
    const QColor accent = Colors::accent().resolve(appearance);
    const QColor window = dark ? QColor(26, 32, 39) : QColor(236, 240, 244);
    const QColor base = dark ? QColor(18, 23, 29) : QColor(255, 255, 255);
    const QColor alternate = Colors::contentAlt().resolve(appearance);
    const QColor button = dark ? QColor(44, 52, 62) : QColor(248, 250, 252);

    QPalette palette;
    // Setting all three groups keeps unfocused windows looking the same as focused ones; the
    // inactive group gets exactly the active colours.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        // Disabled widgets draw their window, button and body text in the muted colour, while
        // tooltip text keeps the normal text colour.
        const QColor ink = disabled ? muted : text;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, ink);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, alternate);
        palette.setColor(group, QPalette::Text, ink);
        palette.setColor(group, QPalette::PlaceholderText, muted);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, ink);
        palette.setColor(group, QPalette::BrightText, dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
        // A disabled selection loses the accent and is shown in muted instead.
        palette.setColor(group, QPalette::Highlight, disabled ? muted : accent);
        palette.setColor(group, QPalette::HighlightedText, Colors::onAccent().resolve(appearance));
        palette.setColor(group, QPalette::Link, accent);
        palette.setColor(group, QPalette::LinkVisited, accent);
        palette.setColor(group, QPalette::ToolTipBase, window);
        palette.setColor(group, QPalette::ToolTipText, text);
        // The bevel shades that scroll bars and frames are drawn with.
        palette.setColor(group, QPalette::Light, dark ? button.lighter(140) : QColor(255, 255, 255));
        palette.setColor(group, QPalette::Midlight, dark ? button.lighter(120) : button.darker(105));
        palette.setColor(group, QPalette::Mid, dark ? QColor(70, 80, 92) : QColor(190, 198, 206));
        palette.setColor(group, QPalette::Dark, dark ? QColor(14, 19, 24) : QColor(150, 160, 170));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    }
    return palette;
}

// Installs the palette on the application first, then records the appearance with Appearances.
void Theme::setApplicationAppearance(Appearance appearance) {
    QApplication::setPalette(palette(appearance));
    Appearances::setApplication(appearance);
}
