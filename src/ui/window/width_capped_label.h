#pragma once

#include "platform/ui/fonts.h"
#include "platform/ui/text_label.h"

// A word-wrapping label whose height is measured at no more than its maximum
// width. Layouts ask a label for its height at the width they offer, which
// can be wider than the label may grow; a paragraph capped at 480 points
// would then be measured on one line and drawn on two.
class WidthCappedLabel : public TextLabel {
    Q_OBJECT

public:
    WidthCappedLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color, int maximumWidth,
                     QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
};
