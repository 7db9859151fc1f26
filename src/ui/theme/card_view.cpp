/*
 * Gives the card its rounded, bordered chrome. applyChrome runs at construction, on setKind and on
 * every appearance change, so the themed colours are applied again each time.
 */
#include "ui/theme/card_view.h"

#include "ui/theme/theme.h"

CardView::CardView(QWidget* parent) : View(parent) { applyChrome(); }

void CardView::setKind(Kind kind) {
    m_kind = kind;
    applyChrome();
}

void CardView::applyChrome() {
    setCornerRadius(20);
    setBorder(1, Theme::Colors::separator());
    setLayerBackground(Theme::Colors::contentAlt());
    setShadowOpacity(0);
    setClipsToBounds(false);
}

void CardView::effectiveAppearanceChanged() { applyChrome(); }
