/*
 * Sets up one sidebar tab button: a fixed 32-pixel height, a width that stretches, and a title
 * label that lets the mouse through to the button beneath it. setSelected only swaps the rounded
 * fill between the highlight colour and transparent.
 */
#include "ui/sheets/settings_nav_button.h"

#include "platform/ui/fonts.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/sheet_helpers.h"

namespace {

constexpr int kTitleInset = 8; // the inline button's own padding before its title

} // namespace

SettingsNavButton::SettingsNavButton(const QString& identifier, const QString& title, QWidget* parent) :
    ButtonView(parent) {
    setObjectName(identifier);
    setPressedLayerOpacity(0.8);
    setCornerRadius(9);
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The two leading spaces add to the 8-pixel inset that resizeEvent gives the label.
    m_title = new TextLabel(QStringLiteral("  ") + title, this);
    m_title->setFont(Fonts::system(13, FontWeight::medium));
    m_title->setTextColor(SheetColors::text());
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSelected(false);
}

void SettingsNavButton::setSelected(bool selected) {
    m_selected = selected;
    setLayerBackground(selected ? SheetColors::navSelected() : QColor(Qt::transparent));
}

void SettingsNavButton::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The title spans the button less 8 pixels on each side. std::max keeps the width at zero
    // instead of negative when the button is narrower than 16 pixels.
    m_title->setGeometry(kTitleInset, 0, std::max(0, width() - 2 * kTitleInset), height());
}
