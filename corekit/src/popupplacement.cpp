// Placement of popups on screens.
#include "popupplacement.h"

namespace popupplacement {

// Computes a popup's top-left corner from plain rectangles and sizes. With a parent spanning two
// screens, the first listed wins; a 730 x 360 popup on a 1920 x 1080 screen at (1920, 0) goes to
// (2515, 360).
QPoint onParentScreen(const QList<QRect> &screens, const QRect &parentGeometry, const QSize &size)
{
    for (const QRect &screen : screens) {
        if (screen.intersects(parentGeometry))
            return QPoint(screen.x() + (screen.width() - size.width()) / 2,
                          screen.y() + (screen.height() - size.height()) / 2);
    }
    return QPoint(0, 0);
}

QPoint byParentSize(const QSize &parentSize, const QSize &size)
{
    return QPoint((parentSize.width() - size.width()) / 2, (parentSize.height() - size.height()) / 2);
}

} // namespace popupplacement
