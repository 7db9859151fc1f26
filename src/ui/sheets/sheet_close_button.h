#pragma once

#include "ui/theme/button_view.h"

class SymbolImageView;

// The borderless cross in a sheet's top left corner.
class SheetCloseButton : public ButtonView {
    Q_OBJECT

public:
    explicit SheetCloseButton(QWidget* parent = nullptr);

    SymbolImageView* imageView() const { return m_image; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SymbolImageView* m_image = nullptr;
};
