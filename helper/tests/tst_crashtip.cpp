// The crash message a crashing program has the helper show: its text in the confirm dialog,
// closing itself after 3000 ms with "1", staying until it is answered with "0" (its picture goes
// to the gallery).
#include <helper/crashtip.h>
#include <helper/helperrun.h>

#include <corekit/kxconfirmdialog.h>
#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds the helper's single argument, for example showCrashTip<****>1<****>text.
QString tipArgument(const char *autoClose, const QString &text)
{
    return QStringList{QStringLiteral("showCrashTip"), QString::fromLatin1(autoClose), text}.join(QStringLiteral("<****>"));
}

// Returned as a QPointer, which turns null if the dialog is deleted on closing, so a test can
// still ask about it afterwards. Hidden dialogs are passed over.
QPointer<KXConfirmDialog> shownTip()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<KXConfirmDialog *>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QStringList labelTexts(QWidget *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

// The clock starts before the run, so the measured time includes the start-up and cannot come out
// shorter than the dialog's own timer.
TEST(CrashMessage, ClosesItselfAfterThreeSecondsAndEndsTheRun)
{
    const QString text = QStringLiteral("error,please restart the application.");
    QElapsedTimer clock;
    clock.start();
    HelperRun run(tipArgument("1", text));
    QSignalSpy ended(&run, &HelperRun::ended);
    ASSERT_TRUE(run.start());
    QPointer<KXConfirmDialog> dialog;
    // The condition also stores the dialog it found, for the checks that follow.
    ASSERT_TRUE(testsupport::waitUntil([&] { return (dialog = shownTip()) != nullptr; }, 5000));
    EXPECT_TRUE(labelTexts(dialog).contains(text));
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    // A condition that stays false makes this a plain pause with events still handled. At 300 ms
    // it ends well before the dialog closes itself.
    testsupport::waitUntil([] { return false; }, 300); // painted
    EXPECT_FALSE(gallery::save(QStringLiteral("helper-crash-message"), gallery::cropToInk(dialog->grab())).isEmpty());

    // Allows ten seconds beyond the timer for a slow machine. The lower bound that follows is 2850
    // ms for a timer of 3000.
    ASSERT_TRUE(testsupport::waitUntil([&] { return ended.count() == 1; }, helper::CrashTipAutoCloseMs + 10000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), helper::CrashTipAutoCloseMs * 95 / 100);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

// The message itself contains the field separator, so the helper has to put the split text
// together again instead of showing its first piece.
TEST(CrashMessage, WithoutAutoCloseItStaysUntilItIsAnswered)
{
    HelperRun run(tipArgument("0", QStringLiteral("the class <b>stopped</b><****>twice")));
    QSignalSpy ended(&run, &HelperRun::ended);
    ASSERT_TRUE(run.start());
    QPointer<KXConfirmDialog> dialog;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (dialog = shownTip()) != nullptr; }, 5000));
    // The whole text, separator and markup included, as plain text.
    EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("the class <b>stopped</b><****>twice")));
    // Waits half a second longer than the automatic closing would take; the run must not have
    // ended by then.
    testsupport::waitUntil([] { return false; }, helper::CrashTipAutoCloseMs + 500);
    EXPECT_EQ(ended.count(), 0);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    // Closing the window stands for the user's answer, and that has to end the run.
    dialog->close();
    EXPECT_TRUE(testsupport::waitUntil([&] { return ended.count() == 1; }, 5000));
}
