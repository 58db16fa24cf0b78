// One element as one line of a page's cache file, and back; the field codecs of that line.
#pragma once

#include <wirelink/board_struct.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

// The line of an element is its fields in a fixed order joined by "#". Every field is written as
// text (numbers in decimal, booleans "1" or "0", texts as they are, cut at a NUL) whose UTF-8
// bytes are then written as lower-case hex, two digits a byte, so "#" and ":" never occur in a
// value. A clear is the plain line "CLEAR".
//
// A stroke or shape (every kind but text and clear):
//   0 type  1 ppt_id  2..5 red green blue alpha  6 line_width truncated  7 width  8 height
//   9 pencil_id  10 is_use_tablet  11 is_revoked  12 inner_index
//   13.. one field a point: x:y:pressure:time, x, y and pressure as printf's "%g" writes them
// A text, always 15 fields:
//   0 type (9)  1 ppt_id  2..5 colour  6 the font's point size (-1 for a font sized in pixels)
//   7 content  8 width  9 height  10 pencil_id  11 inner_index  12 is_revoked
//   13 left:top  14 right:bottom of the box (its last column and row)
namespace pagecache {

// The decimal text of n, hex-encoded.
QString hexOfNumber(qint64 n);
// The text up to its first NUL, as UTF-8, hex-encoded.
QString hexOfText(const QString &text);
// The text whose UTF-8 the hex digits spell, read in pairs; anything that is not a hex digit
// (a line feed) is skipped, and an odd last digit is left out. Empty for an empty text.
QString textOfHex(const QString &hex);

// The element's line, without a line feed; empty for no element.
QString penToCacheLine(const board_struct *element);

// A new element built from the line and rescaled from the size it was stored with to a surface of
// width x height, or nothing for a line it cannot use: a kind that is neither a stroke, a shape
// nor a text (a clear among them), a wrong number of fields, a point that is not four parts, a
// box corner that is not two numbers, a stored size of 0. A number field that does not read as
// a finite number reads as 0; a time that is no unsigned 32-bit number reads as 0. The element's
// width, height and page_num stay 0: its coordinates already belong to the reading surface.
// A trailing line feed is skipped like any other character that is no hex digit.
std::unique_ptr<board_struct> penFromCacheLine(const QByteArray &line, int width, int height);
std::unique_ptr<board_struct> penFromCacheLine(const QString &line, int width, int height);

} // namespace pagecache
