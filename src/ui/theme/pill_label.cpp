/*
 * Implements the small tag for a finding: a bold 10-point label on a rounded fill, coloured either
 * as safe or as ask-first. The style is not stored as a flag. On an appearance change it is read
 * back from the current text colour, or from the text being exactly "Safe", and both colours are
 * then reapplied.
 */
#include "ui/theme/pill_label.h"

#include "platform/ui/fonts.h"
#include "ui/theme/theme.h"

#include <cmath>

PillLabel::PillLabel(const QString& text, bool safe, QWidget* parent) : TextLabel(text, parent) {
    setFont(Fonts::system(10, FontWeight::bold));
    setAlignment(Qt::AlignHCenter);
    setCornerRadius(8);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyColors(safe);
}

// The safe style is detected by comparing the label's dynamic text colour with the safe text
// colour.
bool PillLabel::isSafeStyle() const { return textColor() == Theme::Colors::safeText(); }

void PillLabel::applyColors(bool safe) {
    setTextColor(safe ? Theme::Colors::safeText() : Theme::Colors::askText());
    setLayerBackground(safe ? Theme::Colors::safeFill() : Theme::Colors::askFill());
}

// Adds 8 on each side horizontally and 2 above and below; for example, text 30×12 gives a 46×16
// tag.
QSizeF PillLabel::intrinsicContentSize() const { return textSize() + QSizeF(16, 4); }

QSize PillLabel::sizeHint() const {
    const QSizeF size = intrinsicContentSize();
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void PillLabel::effectiveAppearanceChanged() {
    // A tag reads as safe by its colour, or by its text alone.
    applyColors(isSafeStyle() || text() == QStringLiteral("Safe"));
}
