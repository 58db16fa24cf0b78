/*
 * Drives vote dialogs from outside and builds the records they are fed. Buttons are looked up
 * among a dialog's children and clicked through the window, so a dialog must be shown before it is
 * pressed. Module state is read from the process-wide singleton, so what one test enters there is
 * still seen by the next. The record builders copy their arguments into plain values and check
 * nothing.
 */
#include "votetestsupport.h"

#include "voterules.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/widgetprobe.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace votetest {

ClickableLabel *button(QWidget *dialog, const QString &objectName)
{
    return dialog->findChild<ClickableLabel *>(objectName);
}

ClickableLabel *captioned(QWidget *dialog, const QString &caption)
{
    for (ClickableLabel *label : dialog->findChildren<ClickableLabel *>()) {
        if (label->getNormalText() == caption)
            return label;
    }
    return nullptr;
}

// Index 0 is looked up as "optionA", index 2 as "optionC". A letter without a button is skipped,
// so dialogs with fewer options work too.
QSet<int> selectedOptions(QWidget *dialog)
{
    QSet<int> selected;
    for (int i = 0; i < voterules::MaxOptions; ++i) {
        const ClickableLabel *option = button(dialog, QStringLiteral("option") + voterules::optionLetter(i));
        if (option && option->getSelect())
            selected.insert(i);
    }
    return selected;
}

// A null widget, such as a failed lookup, is reported as a test failure before it is dereferenced.
// The assertion leaves only this function; the calling test runs on.
void press(QWidget *widget)
{
    ASSERT_TRUE(widget);
    widgetprobe::click(widget, widget->rect().center());
}

QString ownDataLocation()
{
    // Function statics are initialised once and in order: the folder exists before its path enters
    // the environment, and it lasts until the process ends. Call this before code that resolves
    // the data location.
    static QTemporaryDir home;
    static const bool set = qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    Q_UNUSED(set);
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void showExposed(QWidget *dialog)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
}

FunctionModuleStatus &modules()
{
    return DataSingleton::Instance()->getFuncModulesStatus();
}

bool voteModuleBusy()
{
    return modules().isSomeModuleInOpring(FunctionModuleStatus::AnswerQuestion);
}

vote_struct vote(const QString &id, int optionCount, const QSet<int> &right, int type)
{
    vote_struct record;
    record.question_id = id;
    record.option_count = optionCount;
    record.right_options = right;
    record.type = type;
    record.teacher_id = QStringLiteral("1001");
    return record;
}

vote_query query(const QMap<QString, int> &counts, int right, int total, const QStringList &rightUsers)
{
    vote_query record;
    record.question_id = QStringLiteral("vote-1");
    record.result_analysis = counts;
    record.right_number = right;
    record.total_number = total;
    record.right_users = rightUsers;
    return record;
}

// The id derives from the nickname ("mia" gives "mia-id"), so equal nicknames also share an id.
// The options become a set: their order and repeats are lost.
vote_query_item seatAnswer(const QString &nickname, const QStringList &options, qint64 timeMs)
{
    vote_query_item item;
    item.user_id = nickname + QStringLiteral("-id");
    item.nickname = nickname;
    item.option_selected = QSet<QString>(options.cbegin(), options.cend());
    item.time = quint64(timeMs);
    return item;
}

// The accuracy is stored as given, not computed from the two counts.
groupAccuracyInfo group(const QString &id, double accuracy, int right, int wrong, const QString &assistant,
                        const QStringList &rightNames, const QStringList &wrongNames)
{
    groupAccuracyInfo info;
    info.group_id = id;
    info.accuracy = accuracy;
    info.right_count = right;
    info.wrong_count = wrong;
    info.asistant_nickname = assistant;
    info.right_nicknames = QVector<QString>(rightNames.cbegin(), rightNames.cend());
    info.wrong_nicknames = QVector<QString>(wrongNames.cbegin(), wrongNames.cend());
    return info;
}

} // namespace votetest
