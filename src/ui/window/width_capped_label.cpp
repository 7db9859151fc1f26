#include "ui/window/width_capped_label.h"

#include <QSizePolicy>

#include <algorithm>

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

int WidthCappedLabel::heightForWidth(int width) const {
    return TextLabel::heightForWidth(std::min(width, maximumWidth()));
}
