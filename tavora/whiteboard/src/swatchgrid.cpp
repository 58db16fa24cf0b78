// The swatch grid's cells, colours and marks.
#include "swatchgrid.h"

namespace swatchgrid {

namespace {

// Row 0 then row 1, left to right; the picture "colorSelect.png" shows them in this order.
const QColor Colors[CellCount] = {
    QColor(238, 47, 35), QColor(252, 235, 4),  QColor(23, 55, 94),   QColor(0, 176, 80),
    QColor(144, 52, 239), QColor(228, 108, 10), QColor(230, 230, 230), QColor(0, 0, 0),
};

// Indexed like Colors, so the two tables must keep the same order. A null entry makes markPicture
// return an empty string, which selects the outlines.
const char *const MarkPictures[CellCount] = {
    ":/res/ppt/instruments-icons/redselected.png", nullptr, nullptr, ":/res/ppt/instruments-icons/greenselected.png",
    ":/res/ppt/instruments-icons/purpleselected.png", nullptr, nullptr, ":/res/ppt/instruments-icons/grayselected.png",
};

bool isCell(int cell)
{
    // Guards the table lookups; NoCell fails it, so a result of cellAt or cellOf can be passed on
    // unchecked and gives an invalid colour, a null rectangle or an empty string.
    return cell >= 0 && cell < CellCount;
}

} // namespace

int leftEdge(bool arrowAtLeft)
{
    return arrowAtLeft ? 10 : 15;
}

QColor colorOf(int cell)
{
    return isCell(cell) ? Colors[cell] : QColor();
}

QRect cellRect(int cell, int left)
{
    if (!isCell(cell))
        return QRect();
    // Cell 6 with left 10 is column 2, row 1: x = 10 + 60 = 70, y = 55 + 30 = 85.
    return QRect(left + CellSize * (cell % Columns), Top + CellSize * (cell / Columns), CellSize, CellSize);
}

int cellAt(const QPoint &pos, int left)
{
    // A shared edge belongs to the cell right of it or below it: with left 10, x = 40 is in column
    // 1. The caller must pass the same left as for cellRect.
    for (int cell = 0; cell < CellCount; ++cell) {
        const QRect r = cellRect(cell, left);
        if (pos.x() >= r.x() && pos.x() < r.x() + CellSize && pos.y() >= r.y() && pos.y() < r.y() + CellSize)
            return cell;
    }
    return NoCell;
}

int cellOf(const QColor &color)
{
    // Tested first because rgba() does not tell an invalid colour apart, and it could pass for the
    // black of cell 7.
    if (!color.isValid())
        return NoCell;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (Colors[cell].rgba() == color.rgba())
            return cell;
    }
    return NoCell;
}

QString markPicture(int cell)
{
    if (!isCell(cell) || !MarkPictures[cell])
        return QString();
    return QLatin1String(MarkPictures[cell]);
}

} // namespace swatchgrid
