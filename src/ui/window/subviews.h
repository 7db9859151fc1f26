#pragma once

class QWidget;

// Taking a screen's content down for a rebuild. A refresh may run while one of
// the views it replaces is still handling its own event, so they are hidden at
// once and deleted later, never deleted in place.
namespace Subviews {

// Hides every direct child widget of `view`, schedules it for deletion and
// deletes the view's layout.
void discardAll(QWidget* view);

} // namespace Subviews
