// The arithmetic of a mouse stroke: a segment's length, speed and steepness, which samples to keep,
// and the width that follows the drawing speed. Single precision unless said otherwise.
#pragma once

#include <wirelink/device_struct.h>

#include <QtGlobal>

namespace stroke {

// sqrt(dx^2 + dy^2), each difference taken in double and rounded to single precision.
float strokeDistance(const PenPoint &a, const PenPoint &b);

// The distance over |b.time - a.time| (a 64-bit difference), in pixels per millisecond. Two
// samples of the same time count as 1, the speed from which the width no longer falls.
float strokeSpeed(const PenPoint &a, const PenPoint &b);

// |b.y - trunc(a.y)| over the distance: 0 for a horizontal segment, 1 for a vertical one; 0 for a
// segment shorter than 1e-6.
float strokeSine(const PenPoint &a, const PenPoint &b);

// b is kept when it lies at least minimumDistance pixels from a and at least minimumInterval
// milliseconds after it.
bool isSampleWorthKeeping(const PenPoint &a, const PenPoint &b, int minimumDistance, qint64 minimumInterval);

// The width at b of a stroke of pen width base coming from a, whose width is a.pressure, with
// samplesBefore samples before b: 2 x base for a standing pen, falling to 0.5 x base at 1 pixel
// per millisecond or faster; it changes from a by at most a fifth of the distance while at most
// 4 samples precede b, and by a twentieth after that, and stays within [0.5, 2] x base.
float strokeWidthForSpeed(const PenPoint &a, const PenPoint &b, int samplesBefore, double base);

} // namespace stroke
