/*
 * Makes the parentless labels, buttons and badges that screens and sheets place. Each factory sets
 * font, colour, alignment and line breaking in one spot, so every caller gets the same look.
 */
#include "ui/theme/factories.h"

#include "platform/ui/text_label.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"

TextLabel* makeLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color,
                     Qt::Alignment align) {
    auto* label = new TextLabel(text);
    label->setFont(Fonts::system(size, weight));
    label->setTextColor(color);
    label->setAlignment(align);
    // Single-line labels truncate at the tail instead of growing wider.
    label->setLineBreak(TextLabel::LineBreak::truncateTail);
    return label;
}

TextLabel* makeMultilineLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color) {
    auto* label = new TextLabel(text);
    label->setFont(Fonts::system(size, weight));
    label->setTextColor(color);
    label->setAlignment(Qt::AlignLeft);
    label->setLineBreak(TextLabel::LineBreak::wordWrap);
    // 0 lifts the line limit.
    label->setMaximumLines(0);
    // Low horizontal compression resistance: the label wraps rather than widening its row.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the layout give wrapped text the height its given width needs.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

PillButton* makeAccentButton(const QString& title) { return new PillButton(title, PillButton::Style::primary); }

PillButton* makeGhostButton(const QString& title) { return new PillButton(title, PillButton::Style::ghost); }

IconBadgeView* makeScreenBadge(AppScreen screen, int side) {
    auto* badge = new IconBadgeView();
    badge->setBadgeSize(side);
    badge->setScreen(screen);
    badge->setSymbol(SFSymbol::forScreen(screen));
    // setBadgeSize comes before setSymbol because setSymbol renders at the glyph size that
    // setBadgeSize chooses.
    badge->setFixedSize(side, side);
    return badge;
}
