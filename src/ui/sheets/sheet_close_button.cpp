#include "ui/sheets/sheet_close_button.h"

#include "platform/ui/symbol_image_view.h"
#include "ui/sheets/sheet_helpers.h"

#include <QMouseEvent>

namespace {

constexpr int kGlyph = 14;

} // namespace

SheetCloseButton::SheetCloseButton(QWidget* parent) : View(parent) {
    setFocusPolicy(Qt::NoFocus);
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

void SheetCloseButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = true;
    setLayerOpacity(0.6);
}

void SheetCloseButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    m_tracking = false;
    setLayerOpacity(1);
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked(); // a receiver may end the sheet; nothing is touched after
}
