// Round pictures of people: avatars cut to a circle.
#pragma once

class QPixmap;

// A new pixmap of 2 * radius square: the picture scaled (smoothly) to cover the square with its
// aspect ratio kept, and the part of it from its top-left corner under the square cut to the
// circle, antialiased; transparent outside. The caller owns it. A null picture gives a
// transparent one; a radius below 1 gives a null pixmap.
QPixmap *getRoundPixmap(int radius, const QPixmap &pixmap);
