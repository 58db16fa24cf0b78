// The publishing countdown dialog: its first text and look, the ticks by the wall clock, one
// time-out that hides it, no ticks for 0 seconds, the restart, the module marked in operation on
// every show, and sendClose for every way it goes.
#include <ppt/cinterpptpublishingdlg.h>

#include "dialogtestsupport.h"

#include <corekit/clickablelabel.h>
#include <corekit/functionmodulestatus.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An upper limit in milliseconds, not an expected time: the waits end as soon as their condition
// holds, so a generous value costs nothing when the test passes.
const int Deadline = 15000;

// The parent window is held by pointer so that a test can destroy it while a dialog is open and
// then put a new one in its place.
class Publishing : public ::testing::Test
{
protected:
    // Finds the time label by elimination. Clickable labels are QLabels too and turn up in the
    // same search, so they are skipped, and the first plain label is taken. A second plain label
    // in the dialog could be returned in its place.
    static QLabel *countdown(QWidget *dialog)
    {
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!qobject_cast<ClickableLabel *>(label))
                return label;
        }
        return nullptr;
    }
    // Takes the first timer found below the dialog, so another QTimer added there could be
    // mistaken for the countdown's.
    static QTimer *ticker(QWidget *dialog) { return dialog->findChild<QTimer *>(); }

    std::unique_ptr<widgetprobe::Window> parent = std::make_unique<widgetprobe::Window>(QSize(800, 600));
};

} // namespace

TEST_F(Publishing, FirstTextAndLook)
{
    // The dialog deletes itself when closed. A QPointer turns null at that moment, where a plain
    // pointer would be left dangling.
    QPointer<CInterPptPublishingDlg> dialog = new CInterPptPublishingDlg(65, parent.get());
    EXPECT_EQ(dialog->size(), QSize(565, 360));
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_NE(dialogtest::closeButton(dialog), nullptr);

    QLabel *label = countdown(dialog);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("1:05"));
    // Centred with whole-number division: (565 - 100) / 2 gives 232 and (360 - 50) / 2 gives 155.
    EXPECT_EQ(label->geometry(), QRect((565 - 100) / 2, (360 - 50) / 2, 100, 50));
    EXPECT_EQ(label->font().family(), QStringLiteral("Microsoft YaHei"));
    EXPECT_EQ(label->font().pointSize(), 18);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    ASSERT_NE(ticker(dialog), nullptr);
    // The dialog has not been shown yet, so the countdown already runs from its construction.
    EXPECT_TRUE(ticker(dialog)->isActive());
    // Five ticks a second only refresh the text. What remains is worked out from the clock, so the
    // interval sets how soon a new second is seen, not how long the countdown lasts.
    EXPECT_EQ(ticker(dialog)->interval(), 200);

    // The countdown picture sits in the middle, the white time on it.
    dialog->show(false);
    const QImage shot = widgetprobe::shot(dialog);
    const QRect face((565 - 120) / 2, (360 - 120) / 2, 120, 120);
    // The face covers 120 by 120, or 14400 pixels, and more than 3000 of them must have the
    // picture's colour. The loose limit leaves room for the digits and for smoothed edges.
    EXPECT_GT(widgetprobe::countNear(shot, face, QColor(0x1a, 0x9e, 0x93), 8), 3000);
    EXPECT_GT(widgetprobe::countNear(shot, label->geometry(), QColor(255, 255, 255), 40), 20);
    dialog->close();
}

TEST_F(Publishing, TicksToOneTimeOutThatHides)
{
    QPointer<CInterPptPublishingDlg> dialog = new CInterPptPublishingDlg(3, parent.get());
    QSignalSpy timeouts(dialog.data(), &CInterPptPublishingDlg::sig_publishtimeout);
    QSignalSpy closes(dialog.data(), &PopupDialog::sendClose);
    dialog->show(false);
    QLabel *label = countdown(dialog);
    EXPECT_EQ(label->text(), QStringLiteral("0:03"));
    // On a busy machine "0:02" may be skipped, so an early time-out ends this wait as well.
    EXPECT_TRUE(testsupport::waitUntil([&] { return label->text() == QLatin1String("0:02") || !timeouts.isEmpty(); }, Deadline));
    // QSignalSpy::wait only notices signals that arrive while it waits. If the time-out already
    // came during the wait above, it returns false and the size check decides.
    EXPECT_TRUE(timeouts.wait(Deadline) || timeouts.size() == 1);
    ASSERT_EQ(timeouts.size(), 1);
    EXPECT_FALSE(dialog->isVisible()); // hidden, neither closed nor deleted
    EXPECT_FALSE(ticker(dialog)->isActive());
    // Several ticks' worth later there is still one.
    testsupport::waitUntil([] { return false; }, 800);
    // The 800 ms pause is worth four ticks of 200 ms, enough for a timer left running to report a
    // second time-out.
    EXPECT_EQ(timeouts.size(), 1);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(closes.size(), 0);
    // Hiding is not closing, so the dialog does not delete itself here and the test has to do it.
    delete dialog.data();
}

TEST_F(Publishing, LateTicksDoNotSlowItDown)
{
    QPointer<CInterPptPublishingDlg> dialog = new CInterPptPublishingDlg(2, parent.get());
    QSignalSpy timeouts(dialog.data(), &CInterPptPublishingDlg::sig_publishtimeout);
    dialog->show(false);
    // The GUI thread is busy past the whole countdown: the first tick afterwards ends it.
    QThread::msleep(2300);
    // These rounds only handle what is already due and do not wait. A countdown by ticks would
    // need ten of them for 2 seconds, so the time-out can come this soon only if it is reckoned by
    // the clock.
    for (int i = 0; i < 5 && timeouts.isEmpty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(timeouts.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog.data();
}

TEST_F(Publishing, ZeroSecondsNeverTicks)
{
    QPointer<CInterPptPublishingDlg> dialog = new CInterPptPublishingDlg(0, parent.get());
    QSignalSpy timeouts(dialog.data(), &CInterPptPublishingDlg::sig_publishtimeout);
    EXPECT_EQ(countdown(dialog)->text(), QStringLiteral("0:00"));
    EXPECT_FALSE(ticker(dialog)->isActive());
    dialog->show(false);
    testsupport::waitUntil([] { return false; }, 600);
    // The 600 ms pause would hold three ticks. A timer running from 0 would have reported its
    // time-out on the first.
    EXPECT_EQ(timeouts.size(), 0);
    EXPECT_TRUE(dialog->isVisible());
    // A restart with 0 does not start it either.
    dialog->restartCountdown(0);
    EXPECT_FALSE(ticker(dialog)->isActive());
    delete dialog.data();
}

TEST_F(Publishing, RestartAfterTheTimeOut)
{
    QPointer<CInterPptPublishingDlg> dialog = new CInterPptPublishingDlg(1, parent.get());
    QSignalSpy timeouts(dialog.data(), &CInterPptPublishingDlg::sig_publishtimeout);
    dialog->show(false);
    ASSERT_TRUE(timeouts.wait(Deadline) || timeouts.size() == 1);
    // Remembered rather than written out, because the check after the restart is only that the
    // text has not changed yet.
    const QString lastText = countdown(dialog)->text();

    dialog->restartCountdown(65);
    EXPECT_TRUE(ticker(dialog)->isActive());
    EXPECT_EQ(countdown(dialog)->text(), lastText); // until the next tick
    dialog->show(false);
    // The first tick comes about 200 ms after the restart and still shows 1:05, as part of a
    // second does not count. A late one may already show 1:04, so both are accepted.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return countdown(dialog)->text() == QLatin1String("1:05") || countdown(dialog)->text() == QLatin1String("1:04"); },
        Deadline));

    // This restart comes while the 65 seconds are still running. The total of two time-outs shows
    // that the new length replaced the old one.
    dialog->restartCountdown(1);
    EXPECT_TRUE(timeouts.wait(Deadline) || timeouts.size() == 2);
    EXPECT_EQ(timeouts.size(), 2);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog.data();
}

TEST_F(Publishing, ModuleMarkedOncePerShow)
{
    FunctionModuleStatus modules;
    QPointer<CInterPptPublishingDlg> dialog = new CInterPptPublishingDlg(65, parent.get());
    QList<QPair<FunctionModuleStatus::FuncModuleName, bool>> marks;
    QObject::connect(dialog.data(), &CInterPptPublishingDlg::sig_moduleInOperation,
                     [&marks](FunctionModuleStatus::FuncModuleName module, bool busy) { marks.append({module, busy}); });
    // The same signal also feeds a real status object, so the test covers both what is emitted and
    // its effect on the module's state.
    QObject::connect(dialog.data(), &CInterPptPublishingDlg::sig_moduleInOperation, &modules,
                     &FunctionModuleStatus::updateStatus);
    EXPECT_EQ(marks.size(), 0); // constructing shows nothing

    dialog->show(false);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.at(0).first, FunctionModuleStatus::PushingCoursewareQuestionInNormal);
    EXPECT_TRUE(marks.at(0).second);
    EXPECT_TRUE(modules.isSomeModuleInOpring(FunctionModuleStatus::PushingCoursewareQuestionInNormal));

    // The owner clears it when the exercise ends; the next show marks it again.
    modules.updateStatus(FunctionModuleStatus::PushingCoursewareQuestionInNormal, false);
    dialog->hide();
    EXPECT_EQ(marks.size(), 1); // hiding marks nothing
    dialog->show(false);
    EXPECT_EQ(marks.size(), 2);
    EXPECT_TRUE(modules.isSomeModuleInOpring(FunctionModuleStatus::PushingCoursewareQuestionInNormal));
    dialog->show(false); // already shown: no show event, no mark
    EXPECT_EQ(marks.size(), 2);
    delete dialog.data();
}

TEST_F(Publishing, SendCloseForEveryWayItGoes)
{
    enum Way { CloseButton, ClosedByOwner, ParentGone };
    // Three ways to go: the user's button, a close() by the owner, and the destruction of the
    // parent window, which takes the dialog with it as its child.
    for (Way way : {CloseButton, ClosedByOwner, ParentGone}) {
        SCOPED_TRACE(way);
        QPointer<CInterPptPublishingDlg> dialog = new CInterPptPublishingDlg(65, parent.get());
        QSignalSpy closes(dialog.data(), &PopupDialog::sendClose);
        CInterPptPublishingDlg *held = dialog; // the owner's pointer, cleared on sendClose
        // The lambda refers to the local variable held, so the dialog must be gone before this
        // round ends. The wait for the null pointer below sees to that.
        QObject::connect(dialog.data(), &PopupDialog::sendClose, [&held] { held = nullptr; });
        dialog->show(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
        switch (way) {
        case CloseButton:
            dialogtest::press(dialogtest::closeButton(dialog));
            break;
        case ClosedByOwner:
            dialog->close();
            break;
        case ParentGone:
            parent.reset();
            break;
        }
        // Checked before any waiting: the signal has to come while the dialog goes, so that the
        // owner's pointer is cleared before the object is deleted.
        EXPECT_EQ(closes.size(), 1);
        EXPECT_EQ(held, nullptr);
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(closes.size(), 1); // once, also when the deletion follows the close
        // Only the last way uses up the parent. Whoever runs after it in this loop gets a new
        // window.
        if (!parent)
            parent = std::make_unique<widgetprobe::Window>(QSize(800, 600));
    }
}
