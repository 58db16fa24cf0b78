// Helpers of the vote dialogs' tests: buttons by name or caption, real clicks on them, the table of
// modules as the dialogs' owner keeps it, and records as the protocol library fills them.
#pragma once

#include <corekit/functionmodulestatus.h>

#include <wirelink/groupcompeteinfo.h>
#include <wirelink/vote_query.h>
#include <wirelink/vote_query_1v6.h>
#include <wirelink/vote_struct.h>

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class ClickableLabel;
class QWidget;

namespace votetest {

// The dialog's picture button of that object name, or null.
ClickableLabel *button(QWidget *dialog, const QString &objectName);
// The painted button whose normal picture carries that caption, or null.
ClickableLabel *captioned(QWidget *dialog, const QString &caption);
// The indexes of the dialog's option buttons ("optionA"...) shown as selected.
QSet<int> selectedOptions(QWidget *dialog);
// A left click in the middle of the widget, through its window (it must be shown).
void press(QWidget *widget);
// Points the data location (XDG_DATA_HOME) into a temporary folder of this process, once, so that
// test programs running side by side never share the question picture; the location's path.
QString ownDataLocation();
// Shows a top-level dialog and waits until the window system has exposed it.
void showExposed(QWidget *dialog);

FunctionModuleStatus &modules();
bool voteModuleBusy();

// What the owner does with the dialog's module reports: enters them in the process's table.
template <class Dialog>
void enterModules(Dialog *dialog)
{
    QObject::connect(dialog, &Dialog::sig_moduleInOperation, dialog,
                     [](FunctionModuleStatus::FuncModuleName module, bool busy) { modules().updateStatus(module, busy); });
}

// A vote start broadcast's record.
vote_struct vote(const QString &id, int optionCount, const QSet<int> &right, int type);
// A statistics answer: counts per option, right users, right and total number.
vote_query query(const QMap<QString, int> &counts, int right, int total, const QStringList &rightUsers = {});
// One six-seat answer: the nickname, the options chosen and the submission time.
vote_query_item seatAnswer(const QString &nickname, const QStringList &options, qint64 timeMs);
// A group of the ranking.
groupAccuracyInfo group(const QString &id, double accuracy, int right, int wrong, const QString &assistant,
                        const QStringList &rightNames = {}, const QStringList &wrongNames = {});

} // namespace votetest
