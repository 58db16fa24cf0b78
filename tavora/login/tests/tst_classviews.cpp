// The class-begin and recording bars and the countdown before pushing as real widgets: their
// texts, sizes, states and clocks (one real tick each, with a tolerance), the begin button's
// question, and their pictures.
#include "cclassbegin.h"
#include "cvideorecording.h"
#include "landingtestsupport.h"
#include "pushingtipform.h"

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "classlifefixture.h"

using classlife::answer;
using classlife::click;
using classlife::whenShown;

namespace {

struct Pictures
{
    gallery::Translation english{QStringLiteral("tavora_en_US")};
};

} // namespace

TEST(ClassViews, TheBeginBarInItsThreeStates)
{
    Pictures pictures;
    QWidget host;
    host.resize(900, 400);
    host.show();
    QElapsedTimer clock; // from before the bar's timer starts
    clock.start();
    CClassBegin waiting(125, 0, &host);
    EXPECT_EQ(waiting.size(), QSize(420, 50));
    EXPECT_EQ(waiting.timeText(), QStringLiteral("00:00"));
    EXPECT_TRUE(waiting.timer()->isActive());
    EXPECT_EQ(waiting.timer()->interval(), 1000);
    EXPECT_EQ(waiting.button()->geometry(), QRect(320, 0, 100, 50));
    EXPECT_EQ(waiting.button()->getNormalText(), CClassBegin::tr("classbegin"));
    EXPECT_TRUE(waiting.windowFlags() & Qt::WindowStaysOnTopHint);

    // One real second: 124 left.
    ASSERT_TRUE(testsupport::waitUntil([&] { return waiting.secondsLeft() == 124; }, 5000));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(waiting.timeText(), QStringLiteral("02:04"));
    EXPECT_EQ(waiting.text(), CClassBegin::tr("time left to class begin") + QStringLiteral("02:04, ") + CClassBegin::tr("ready to go"));
    waiting.move(20, 20);
    waiting.show();
    landingtest::saveScreenshot(QStringLiteral("class-begin-waiting"), &waiting);

    // Zero seconds: "00:00", then late at the first tick, with the wide bar kept.
    CClassBegin late(0, 0, &host);
    late.onTick();
    EXPECT_EQ(late.classState(), 1);
    EXPECT_FALSE(late.timer()->isActive());
    EXPECT_EQ(late.timeText(), QStringLiteral("00:00"));
    EXPECT_EQ(late.size(), QSize(420, 50));
    EXPECT_EQ(late.text(), CClassBegin::tr("time over to class begin, please begin class fast"));
    late.show();
    landingtest::saveScreenshot(QStringLiteral("class-begin-late"), &late);

    // Class over: the narrow bar, the button at its right edge, "rebegin".
    CClassBegin over(600, 2, &host);
    EXPECT_EQ(over.size(), QSize(285, 50));
    EXPECT_FALSE(over.timer()->isActive());
    over.setBtnText(false);
    EXPECT_EQ(over.button()->getNormalText(), CClassBegin::tr("rebegin"));
    EXPECT_EQ(over.button()->x(), 285 - 100);
    EXPECT_EQ(over.text(), CClassBegin::tr("class is over, you can choose"));
    over.show();
    landingtest::saveScreenshot(QStringLiteral("class-begin-over"), &over);
    // Back to waiting: the wide bar and the timer with the seconds from before.
    over.setClassState(0);
    EXPECT_EQ(over.size(), QSize(420, 50));
    EXPECT_TRUE(over.timer()->isActive());
    EXPECT_EQ(over.secondsLeft(), 600);
    EXPECT_EQ(over.button()->x(), 320);
    // Class over while the countdown still runs: the bar stays the class-over one.
    CClassBegin counting(1, 0, &host);
    counting.setClassState(2);
    EXPECT_FALSE(counting.timer()->isActive()) << "its tick would make it the late bar";
    EXPECT_EQ(counting.classState(), 2);
    // The same state again changes nothing.
    const QImage before = over.grab().toImage();
    over.setClassState(0);
    EXPECT_EQ(over.grab().toImage(), before);
}

TEST(ClassViews, ABeginCountdownOfAHundredMinutesShowsItsMinutesWhole)
{
    CClassBegin view(100 * 60 + 1, 0, nullptr);
    view.onTick();
    EXPECT_EQ(view.timeText(), QStringLiteral("100:00"));
    view.onTick();
    EXPECT_EQ(view.timeText(), QStringLiteral("99:59"));
}

TEST(ClassViews, TheBeginButtonAsksAndOnlyTheConfirmBegins)
{
    Pictures pictures;
    QWidget top;
    top.resize(800, 600);
    top.show();
    DataSingleton::Instance()->m_pTopWidget = &top;
    CClassBegin view(60, 0, &top);
    view.show();
    QSignalSpy begun(&view, &CClassBegin::sig_sendClassBegin);
    for (const char *button : {"cancel", "", "confirm"}) {
        SCOPED_TRACE(button);
        QStringList asked;
        whenShown("KXConfirmDialog", [&asked, button](QWidget *dialog) {
            asked = classlife::textsOf(dialog);
            if (QLatin1String(button) == QLatin1String("confirm"))
                landingtest::saveScreenshot(QStringLiteral("class-begin-question"), dialog);
            answer(dialog, QString::fromLatin1(button));
        });
        click(view.button());
        EXPECT_TRUE(asked.contains(CClassBegin::tr("begin class and recording"))) << asked.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(begun.count(), 1);
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

TEST(ClassViews, TheRecordingBarCountsUpAndThenPastTheEnd)
{
    Pictures pictures;
    QWidget host;
    host.resize(900, 300);
    host.show();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The scheduled end 3 s ahead on the server, whose clock runs 2 s behind ours.
    CVideoRecording view(now + 1000, 2000, &host);
    EXPECT_TRUE(view.timer()->isActive());
    EXPECT_GE(view.remaining(), 2);
    EXPECT_LE(view.remaining(), 3);
    view.stopAndHide();
    EXPECT_FALSE(view.timer()->isActive());
    EXPECT_FALSE(view.isVisible());
    QElapsedTimer clock; // from before the clock's timer starts
    clock.start();
    view.startAndShow();
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.count(), 0);
    EXPECT_EQ(view.timeText(), QStringLiteral("00:00:00"));
    // One real second.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.count() == 1; }, 5000));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(view.timeText(), QStringLiteral("00:00:01"));
    EXPECT_EQ(view.text(), CVideoRecording::tr("video recording, already in class for") + QStringLiteral("00:00:01"));
    view.stopAndHide();

    // Driven to the end: from then on the time past it, and "over" for later starts too.
    const int remaining = view.remaining();
    for (int i = view.count(); i < remaining; ++i)
        view.onTick();
    EXPECT_FALSE(view.isOver());
    view.onTick();
    EXPECT_TRUE(view.isOver());
    EXPECT_EQ(view.timeText(), QStringLiteral("00:00:01"));
    QSignalSpy over(&view, &CVideoRecording::sig_sendClassOver);
    view.show();
    click(view.button());
    ASSERT_EQ(over.count(), 1);
    EXPECT_TRUE(over.first().first().toBool());
    view.startAndShow();
    EXPECT_TRUE(view.isOver());
    EXPECT_EQ(view.count(), 0);
    view.onTick();
    EXPECT_EQ(view.text(), CVideoRecording::tr("video recording, already over class for") + QStringLiteral("00:00:01"));

    // The bar follows its text, the button 3 pixels from its right edge.
    view.repaint();
    const QFontMetrics metrics([] {
        QFont font;
        font.setPixelSize(12);
        return font;
    }());
    EXPECT_NEAR(view.width(), metrics.horizontalAdvance(view.text()) + 45 + 25, 2);
    EXPECT_EQ(view.button()->geometry().right(), view.width() - 1 - 3);
    EXPECT_EQ(view.button()->y(), 3);
    landingtest::saveScreenshot(QStringLiteral("class-recording"), &view);
}

TEST(ClassViews, AStartAfterTheEndCountsAsOverFromTheFirstSecond)
{
    CVideoRecording view(QDateTime::currentMSecsSinceEpoch() - 60000, 0, nullptr);
    EXPECT_EQ(view.remaining(), 0);
    view.onTick();
    EXPECT_TRUE(view.isOver());
    EXPECT_EQ(view.timeText(), QStringLiteral("00:00:01"));
    // Hours of three digits are shown whole.
    for (int i = 1; i < 100 * 3600; ++i)
        view.onTick();
    EXPECT_EQ(view.timeText(), QStringLiteral("100:00:00"));
}

TEST(ClassViews, TheCountdownBeforePushingCountsThirtyTwoSeconds)
{
    Pictures pictures;
    QWidget top;
    top.resize(800, 600);
    top.show();
    PushingTipForm form(&top);
    EXPECT_EQ(form.size(), QSize(330, 250));
    EXPECT_EQ(form.secondsText(), QStringLiteral("32") + PushingTipForm::tr("second"));
    QSignalSpy finished(&form, &PushingTipForm::pushingCountDownFinished);
    form.startCountDown();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.secondsText(), QStringLiteral("31") + PushingTipForm::tr("second"));
    EXPECT_TRUE(form.timer().isActive());
    EXPECT_EQ(form.timer().interval(), 1000);
    landingtest::saveScreenshot(QStringLiteral("class-countdown"), &form);
    // One real second: 30.
    ASSERT_TRUE(testsupport::waitUntil([&] { return form.countdown() == 30; }, 5000));
    EXPECT_EQ(form.secondsText(), QStringLiteral("30") + PushingTipForm::tr("second"));
    while (form.countdown() > 0)
        form.onTimerOut();
    EXPECT_EQ(form.secondsText(), QStringLiteral("0") + PushingTipForm::tr("second"));
    EXPECT_EQ(finished.count(), 0);
    form.onTimerOut();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.timer().isActive());
    EXPECT_EQ(form.secondsText(), QStringLiteral("32") + PushingTipForm::tr("second"));

    // Twice in a row: each start begins at 31.
    form.startCountDown();
    form.onTimerOut();
    form.startCountDown();
    EXPECT_EQ(form.secondsText(), QStringLiteral("31") + PushingTipForm::tr("second"));
    form.hide();
}
