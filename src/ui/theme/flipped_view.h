#pragma once

#include "platform/ui/view.h"

// The document view of the scrolling screens and the settings sheet. Qt already
// puts the origin at the top left with y growing downwards.
class FlippedView : public View {
    Q_OBJECT

public:
    using View::View;
    bool isFlipped() const { return true; }
};
