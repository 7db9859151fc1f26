/*
 * Declares the finding tag: a fixed-size text label whose colours mark it as safe or ask-first,
 * with a size hint that is also its minimum.
 */
#pragma once

#include "platform/ui/text_label.h"

// The small "Safe" / ask-first tag of a finding.
class PillLabel : public TextLabel {
    Q_OBJECT

public:
    PillLabel(const QString& text, bool safe, QWidget* parent = nullptr);

    bool isSafeStyle() const;
    QSizeF intrinsicContentSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void effectiveAppearanceChanged() override;

private:
    void applyColors(bool safe);
};
