#pragma once

#include "platform/ui/dynamic_color.h"
#include "platform/ui/fonts.h"
#include "ui/theme/button_view.h"

#include <QString>

// A borderless button that is only its title, in a given font and tint. It
// dims while pressed and emits `clicked` when a press ends inside it.
class TextButton : public ButtonView {
    Q_OBJECT

public:
    TextButton(const QString& title, double size, FontWeight weight, const DynamicColor& tint,
               QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    void setTint(const DynamicColor& tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void draw(QPainter& painter) override;
    void trackingChanged() override { update(); }

private:
    QString m_title;
    DynamicColor m_tint;
};
