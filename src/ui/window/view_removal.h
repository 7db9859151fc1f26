#pragma once

class QWidget;

// Taking views out of a screen that is being rebuilt.
namespace ViewRemoval {

// Hides the view and takes it out of its parent at once, and deletes it once
// the current event is done: the view may be the one whose click led here.
void removeLater(QWidget* view);

// removeLater for every direct child widget of `view`; its layout goes at once.
void removeChildrenLater(QWidget* view);

} // namespace ViewRemoval
