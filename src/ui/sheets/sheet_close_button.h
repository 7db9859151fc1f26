#pragma once

#include "platform/ui/view.h"

class SymbolImageView;

// The borderless cross in a sheet's top left corner.
class SheetCloseButton : public View {
    Q_OBJECT

public:
    explicit SheetCloseButton(QWidget* parent = nullptr);

    SymbolImageView* imageView() const { return m_image; }

Q_SIGNALS:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SymbolImageView* m_image = nullptr;
    bool m_tracking = false;
};
