/*
 * Builds the close button as a ButtonView holding a 14-point xmark symbol in the muted sheet
 * colour. The symbol lets clicks fall through to the button and is centred again on every resize.
 */
#include "ui/sheets/sheet_close_button.h"

#include "platform/ui/symbol_image_view.h"
#include "ui/sheets/sheet_helpers.h"

namespace {

constexpr int kGlyph = 14;

} // namespace

SheetCloseButton::SheetCloseButton(QWidget* parent) : ButtonView(parent) {
    setPressedLayerOpacity(0.6);
    setToolTip(QStringLiteral("Close"));
    setAccessibleName(QStringLiteral("Close"));
    m_image = new SymbolImageView(this);
    m_image->setSymbol(QStringLiteral("xmark"), kGlyph);
    m_image->setTint(SheetColors::muted());
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SheetCloseButton::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    m_image->setGeometry((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph);
}
