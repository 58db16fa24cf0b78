// Helpers of the dialog tests: running a dialog as its caller does while the test answers it, its
// painted buttons found by caption, and the ACTION records a click leaves.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <functional>

class ClickableLabel;
class PopupDialog;
class QWidget;

namespace dialogtest {

// Runs exec() and, once the dialog is on screen, calls answer inside its event loop. A dialog
// still open after a generous deadline is hidden, which ends exec() (the test then fails on
// what it expected).
int execAnswered(PopupDialog *dialog, const std::function<void()> &answer);
int execWithPosAnswered(PopupDialog *dialog, QPoint pos, const std::function<void()> &answer);

// The dialog's painted button of that caption, or null.
ClickableLabel *button(QWidget *dialog, const QString &caption);
// The title-bar close button (the base's, at (430, 45)), or null.
ClickableLabel *closeButton(QWidget *dialog);

// A left click on the button's middle, through the window system.
void press(ClickableLabel *button);

// The "actionname" values of the ACTION records with that function, reported after the mark.
QList<QString> actions(qint64 mark, const QString &function);

} // namespace dialogtest
