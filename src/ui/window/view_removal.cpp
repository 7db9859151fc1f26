#include "ui/window/view_removal.h"

#include <QWidget>

void ViewRemoval::removeLater(QWidget* view) {
    if (!view)
        return;
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}
