/*
 * Styles a word-wrapping label in the system font and caps its width; the height-for-width policy
 * lets layouts measure the wrapped height at the width they give it.
 */
#include "ui/window/width_capped_label.h"

#include <QSizePolicy>

WidthCappedLabel::WidthCappedLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color,
                                   int maximumWidth, QWidget* parent) :
    TextLabel(text, parent) {
    setFont(Fonts::system(size, weight));
    setTextColor(color);
    setLineBreak(LineBreak::wordWrap);
    setMaximumWidth(maximumWidth);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}
