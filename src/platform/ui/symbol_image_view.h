#pragma once

#include "platform/ui/fonts.h"
#include "platform/ui/view.h"

#include <QString>

// Shows a system symbol in its frame, tinted with a colour resolved at paint
// time. The symbol is drawn at the size where its pixel grid lands on whole
// device pixels (see SystemSymbols::crispRect), centred in the frame; where that
// is larger than the frame, it spills past it. An unknown name leaves it empty.
class SymbolImageView : public View {
    Q_OBJECT

public:
    explicit SymbolImageView(QWidget* parent = nullptr);

    // Returns whether an image is now shown.
    bool setSymbol(const QString& name, double pointSize, FontWeight weight = FontWeight::regular);
    void clearImage();
    bool hasImage() const { return m_hasImage; }
    QString symbolName() const { return m_name; }
    double symbolPointSize() const { return m_pointSize; }

    void setTint(const DynamicColor& tint);
    const DynamicColor& tint() const { return m_tint; }

    QSize sizeHint() const override;

    // Where the symbol is drawn, in the view's coordinates.
    QRectF symbolRect() const;

protected:
    void draw(QPainter& painter) override;
    QRectF contentSpill() const override;

private:
    QString m_name;
    double m_pointSize = 0;
    FontWeight m_weight = FontWeight::regular;
    bool m_hasImage = false;
    DynamicColor m_tint;
};
