/*
 * Removes widgets in two steps: each is hidden and detached from its parent now, so searches for
 * the parent's children no longer find it, and deleted by the event loop later.
 */
#include "ui/window/view_removal.h"

#include <QLayout>
#include <QWidget>

void ViewRemoval::removeLater(QWidget* view) {
    if (!view)
        return;
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

void ViewRemoval::removeChildrenLater(QWidget* view) {
    if (!view)
        return;
    const auto children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        removeLater(child);
    delete view->layout();
}
