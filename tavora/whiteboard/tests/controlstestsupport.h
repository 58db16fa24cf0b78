// Helpers of the floating controls' tests: answering a dialog that a control runs modally, clicks
// on labels, and the buttons of a bar in their top-to-bottom order.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

class ClickableLabel;

namespace controlstest {

const int DialogDeadlineMs = 30000;

// Once a dialog of type D below the parent is on screen, calls answer with it, inside the
// dialog's own event loop. Arm it before the click that opens the dialog. A dialog still open
// after the deadline is hidden, which ends its exec (the test then fails on what it expected).
template<typename D>
void answerWhenShown(QWidget *parent, const std::function<void(D *)> &answer)
{
    auto *poll = new QTimer;
    auto started = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, parent, answer, started] {
        *started += 20;
        D *dialog = parent->findChild<D *>();
        if (dialog && dialog->isVisible() && QTest::qWaitForWindowExposed(dialog, DialogDeadlineMs)) {
            poll->stop();
            poll->deleteLater();
            QPointer<D> guard(dialog);
            answer(dialog);
            QTimer::singleShot(DialogDeadlineMs, [guard] {
                if (guard)
                    guard->hide();
            });
        } else if (*started > DialogDeadlineMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

// The painted button of that caption below the widget, or null.
ClickableLabel *captioned(QWidget *widget, const QString &caption);

// A left click in the middle of the widget, through the window system.
void click(QWidget *widget);

// The object names of the bar's visible buttons, top to bottom.
QStringList visibleButtons(QWidget *bar);

} // namespace controlstest
