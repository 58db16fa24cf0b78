// The colour pop-ups' grid of eight swatches: where each cell lies, which colour it holds, which
// cell a release hits and how the current colour's cell is marked.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

namespace swatchgrid {

constexpr int Columns = 4;
constexpr int Rows = 2;
constexpr int CellCount = Columns * Rows;
constexpr int CellSize = 30;
constexpr int Top = 55;
constexpr int PictureWidth = 120;
constexpr int PictureHeight = 60;
constexpr int NoCell = -1;

// The grid's left edge in the pop-up: 10 with the arrow at the left, 15 otherwise.
int leftEdge(bool arrowAtLeft);

// Cells are numbered row by row from the top left, 0 to 7.
QColor colorOf(int cell);
QRect cellRect(int cell, int left);

// The cell whose half-open square [x, x + 30) x [y, y + 30) holds the point, or NoCell.
int cellAt(const QPoint &pos, int left);

// The cell of a swatch colour (same red, green, blue and alpha), or NoCell for any other colour
// and for an invalid one.
int cellOf(const QColor &color);

// Red, green, purple and black are marked by a picture over the cell; the other four by two
// outlines (markPicture is empty for them).
QString markPicture(int cell);
inline const QColor OuterOutline = QColor(1, 205, 240);
inline const QColor InnerOutline = QColor(255, 255, 255);

} // namespace swatchgrid
