// Which parts of a frame changed since the previous one.
#pragma once

#include <cef/cef_export.h>

#include <QImage>
#include <QRect>
#include <QVector>

namespace cefimpl {

// Rectangles covering every pixel that differs between two ARGB32 images of one size: one per band of
// changed rows, at most maxRects (more bands are merged into their bounding rectangle).
CEF_EXPORT QVector<QRect> changedRects(const QImage &previous, const QImage &current, int maxRects = 16);

} // namespace cefimpl
