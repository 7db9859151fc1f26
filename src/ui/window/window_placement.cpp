#include "ui/window/window_placement.h"

#include <algorithm>

namespace WindowPlacement {

QSize minimumSize(QSize minimum, const QRect& available, const QMargins& frame) {
    return minimum.boundedTo(available.marginsRemoved(frame).size().expandedTo(QSize(0, 0)));
}

QRect fitted(QSize preferred, QSize minimum, const QRect& available, const QMargins& frame) {
    const QSize room = available.marginsRemoved(frame).size();
    const QSize size(std::max(minimum.width(), std::min(preferred.width(), room.width())),
                     std::max(minimum.height(), std::min(preferred.height(), room.height())));
    QRect withFrame(QPoint(), size.grownBy(frame));
    withFrame.moveCenter(available.center());
    // A window larger than the work area (a minimum that did not give way)
    // keeps its title bar on the screen and runs past the bottom instead.
    withFrame.moveTop(std::max(withFrame.top(), available.top()));
    withFrame.moveLeft(std::max(withFrame.left(), available.left()));
    return withFrame.marginsRemoved(frame);
}

} // namespace WindowPlacement
