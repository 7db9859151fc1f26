#pragma once

#include "platform/ui/fonts.h"
#include "platform/ui/text_label.h"

// A word-wrapping paragraph that grows no wider than `maximumWidth`; like every
// label, its height is measured at the width it will have.
class WidthCappedLabel : public TextLabel {
    Q_OBJECT

public:
    WidthCappedLabel(const QString& text, double size, FontWeight weight, const DynamicColor& color, int maximumWidth,
                     QWidget* parent = nullptr);
};
