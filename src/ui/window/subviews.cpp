/*
 * Clears a view for a rebuild: each direct child widget is hidden now and deleted later from the
 * event loop, and the layout is deleted at once.
 */
#include "ui/window/subviews.h"

#include <QLayout>
#include <QWidget>

void Subviews::discardAll(QWidget* view) {
    if (!view)
        return;
    const auto children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->hide();
        child->deleteLater();
    }
    delete view->layout();
}
