// Helpers of the tile tests: a tile's parts found by name, mouse events sent to a tile as the
// window system would, and tooltips asked for.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class ClickableLabel;
class QLabel;

namespace tiletest {

template <typename T>
T *part(QWidget *tile, const char *name)
{
    return tile->findChild<T *>(QString::fromLatin1(name));
}

// A left-button drag on the widget: a press at `from`, moves in a few steps by `by`, a release.
void drag(QWidget *widget, QPoint from, QPoint by);

// Asks the widget for its tooltip as a resting pointer would, and gives the text shown (empty
// when none is).
QString tooltipOf(QWidget *widget);

} // namespace tiletest
