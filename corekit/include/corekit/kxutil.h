// Nine-patch stretching of bordered images (buttons, bubbles, panel backgrounds).
#pragma once

#include <corekit/corekit_global.h>

#include <QString>

class QPixmap;

namespace kxutil {

// A new width x height pixmap, owned by the caller: the four corners of borderWidth x
// borderHeight keep their pixels, the edges stretch in one direction and the centre in both
// (unsmoothed). The source is only read; a null or missing source gives a transparent result.
COREKIT_EXPORT QPixmap *NinePatch(QPixmap *source, int borderWidth, int borderHeight, int width, int height);
// The same for an image loaded from a resource path or a file.
COREKIT_EXPORT QPixmap *NinePatch(const QString &path, int borderWidth, int borderHeight, int width, int height);

} // namespace kxutil
