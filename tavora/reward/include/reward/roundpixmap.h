// Round pictures of people: avatars clipped to a circle.
#pragma once

class QPixmap;

// A new pixmap of 2 * radius square: the picture scaled to it (aspect ratio ignored) and clipped
// to the circle; transparent outside. The caller owns it. A null picture gives a transparent one;
// a radius below 1 gives a null pixmap.
QPixmap *getRoundPixmap(int radius, const QPixmap &pixmap);
