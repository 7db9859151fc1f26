/*
 * Returns a parentless layout, so the caller must add it to a layout or widget.
 */
#include "ui/window/row_text.h"

#include <QVBoxLayout>

QVBoxLayout* makeRowText(QWidget* title, QWidget* detail) {
    auto* text = new QVBoxLayout();
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addStretch();
    text->addWidget(title);
    text->addWidget(detail);
    text->addStretch();
    return text;
}
