// What the tests of the chat panel's views share: pictures and captions of buttons, report
// records of clicks, and a confirmation answered from inside its modal run.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

class ClickableLabel;
class QWidget;

namespace viewtest {

// The picture of a resource, in the format the comparisons use.
QImage picture(const QString &path);
// What the button shows now (its current pixmap), in the same format.
QImage shown(const ClickableLabel *button);
// The caption of a painted button's normal icon.
QString caption(const ClickableLabel *button);

// The "actionname" values of the ACTION records with that function, reported after the mark.
QList<QString> actions(qint64 mark, const QString &function);

// Once a KXConfirmDialog shows, clicks its "confirm" or "cancel" button; fails the test when none
// shows within the deadline. Call before the code that runs the dialog modally.
void answerConfirmation(bool confirm);

// The visible top-level window of that class, or null.
QWidget *shownWindow(const char *className);

} // namespace viewtest
