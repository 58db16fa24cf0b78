// Where a popup goes when it is shown: on its parent's screen, or relative to its parent's size.
#pragma once

#include <corekit/corekit_global.h>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace popupplacement {

// Centred on the first screen whose geometry intersects the parent's geometry; (0, 0) when
// the parent lies on no screen.
COREKIT_EXPORT QPoint onParentScreen(const QList<QRect> &screens, const QRect &parentGeometry, const QSize &size);

// Half the difference of the parent's size and the dialog's, in screen coordinates: the
// parent's position is not added (callers rely on this placement as it stands).
COREKIT_EXPORT QPoint byParentSize(const QSize &parentSize, const QSize &size);

} // namespace popupplacement
