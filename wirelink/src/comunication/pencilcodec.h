// Whiteboard elements to and from the schema's Pencil (a courseware page's) and BoardPencil (a board's).
#pragma once

#include <wirelink/board_struct.h>
#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include "logical.pb.h"

#include <QColor>

#include <optional>
#include <string>

// The wire form of an element, both targets alike:
//   color       exactly 4 bytes: red, green, blue, alpha
//   type        the element kind; width, height the size of the surface it was drawn on
//   shape       points (x, y truncated toward zero; width = the pressure; time), line_width
//               (truncated to an unsigned integer), is_use_tablet
//   text        font = the point size as decimal text ('g', 10 digits; -1 when the font has
//               none), content, and two points: the rectangle's top-left and inclusive
//               bottom-right corners
// Reading takes what arrived and nothing past it: a shorter colour gives 0 for a missing
// colour byte and 255 for a missing alpha, a text with fewer than two points an empty
// rectangle.
namespace pencilcodec {

std::string colorBytes(const QColor &color);
QColor colorFrom(const std::string &bytes);

// The kind, colour, size and the shape or text of an element; what addresses it (page or
// board) is the builder's.
void write(const device_struct &element, kodec::Pencil *pencil);
void write(const text_struct &element, kodec::Pencil *pencil);
void write(const device_struct &element, kodec::BoardPencil *pencil);
void write(const text_struct &element, kodec::BoardPencil *pencil);

// A new record of the element, owned by the caller: a text_struct for a text (kind 9), a
// device_struct for a clear (kind 10, its kind and identity only) and for the shapes (2 to 8
// and 11); null for any other kind.
// A courseware page's element keeps its courseware id, page and inner index.
board_struct *read(const kodec::Pencil &pencil);
// A board's element keeps nothing of its board, except in a board's list, where the board's id
// is the page number.
board_struct *read(const kodec::BoardPencil &pencil, std::optional<int> listedBoardId = std::nullopt);

} // namespace pencilcodec
