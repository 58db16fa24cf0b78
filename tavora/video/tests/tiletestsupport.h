// Helpers of the tile tests: a tile's parts found by name, mouse events sent to a tile as the
// window system would, tooltips asked for, and the "ACTION" records a click leaves.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <QtGlobal>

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

// The "actionname" values of the ACTION records with that function, reported after the mark.
QList<QString> actions(qint64 mark, const QString &function);

} // namespace tiletest
