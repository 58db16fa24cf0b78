// The dialog tests' helpers.
#include "dialogtestsupport.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/popupdialog.h>

#include <testsupport/reportlog.h>
#include <testsupport/widgetprobe.h>

#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace dialogtest {

namespace {

const int AnswerDeadlineMs = 30000;

// Has to be called before the dialog's exec, which blocks: the timers fire inside its event loop.
// The answer runs once the window is exposed, and not at all if that takes longer than the
// deadline.
void scheduleAnswer(PopupDialog *dialog, const std::function<void()> &answer)
{
    QPointer<PopupDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, answer] {
        if (guard && QTest::qWaitForWindowExposed(guard.data(), AnswerDeadlineMs))
            answer();
    });
    // Fallback after 60 seconds, to keep an unanswered dialog from holding up the test run. This
    // timer is not tied to the dialog, so the guard tells whether it still exists.
    QTimer::singleShot(AnswerDeadlineMs * 2, [guard] {
        if (guard)
            guard->hide();
    });
}

} // namespace

int execAnswered(PopupDialog *dialog, const std::function<void()> &answer)
{
    scheduleAnswer(dialog, answer);
    return dialog->exec();
}

int execWithPosAnswered(PopupDialog *dialog, QPoint pos, const std::function<void()> &answer)
{
    scheduleAnswer(dialog, answer);
    return dialog->execWithPos(pos);
}

ClickableLabel *button(QWidget *dialog, const QString &caption)
{
    for (ClickableLabel *label : dialog->findChildren<ClickableLabel *>()) {
        // The caption alone is not enough: the label must also have a ButtonIcon as its normal
        // icon, which passes over plain labels with the same text.
        if (dynamic_cast<ButtonIcon *>(label->getIcon(ClickableLabel::NormalIcon)) && label->getNormalText() == caption)
            return label;
    }
    return nullptr;
}

ClickableLabel *closeButton(QWidget *dialog)
{
    for (ClickableLabel *label : dialog->findChildren<ClickableLabel *>()) {
        // The close button is known by its position in its parent alone, so a changed dialog
        // layout has to be followed here.
        if (label->pos() == QPoint(430, 45))
            return label;
    }
    return nullptr;
}

void press(ClickableLabel *label)
{
    widgetprobe::click(label, label->rect().center());
}

QList<QString> actions(qint64 mark, const QString &function)
{
    return reportlog::actionNames(mark, function);
}

} // namespace dialogtest
