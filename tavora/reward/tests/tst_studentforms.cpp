// The student's reward forms over the program's main window: the bottle's frames as the form paints
// them, its pace, loop and end; AnimatedCtrl's hold, its deletion and where it puts the form; the
// everyone reward's countdown, its receive after the current pass, the opening and the report; the
// screen mask shown and released whichever way the form goes.
#include "rewardformsupport.h"

#include "animatedctrl.h"
#include "rewardrules.h"
#include "stureceiveeveryonerewardform.h"
#include "stureceiveindividualrewardform.h"

#include <common/animatedlabel.h>

#include <corekit/clickablelabel.h>
#include <corekit/kxmaskingctrl.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using rewardtest::ClassroomWindowTest;

namespace {

// Where a short count is written on a frame: from (358, 410), or a few pixels further left so that
// it ends inside the frame, to the frame's right edge.
const QRect kCountBox(340, 410, 60, 50);

int whitePixels(const QImage &frame, const QRect &box)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom() && y < frame.height(); ++y) {
        for (int x = box.left(); x <= box.right() && x < frame.width(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 240 && c.green() > 240 && c.blue() > 240)
                ++n;
        }
    }
    return n;
}

// The same outside the count's box.
bool sameOutsideTheCount(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!kCountBox.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

// The frames of the form's label in the order it shows them over one pass, read by stepping the
// stopped label by hand until its first pass ends.
QList<QImage> framesOf(StuReceiveIndividualRewardForm *form)
{
    auto *label = form->findChild<AnimatedLabel *>();
    EXPECT_NE(label, nullptr);
    if (!label)
        return {};
    label->stop(); // shows the first frame; the timer no longer drives it
    QSignalSpy passed(label, &AnimatedLabel::firstPlayLoopFinished);
    QList<QImage> frames;
    while (passed.isEmpty() && frames.size() < 100) {
        frames.append(rewardtest::imageOf(*label->pixmap()));
        label->changeImage();
    }
    return frames;
}

QImage framePicture(const QString &path)
{
    // As the form paints a frame: the picture at the origin of a transparent 400 x 550.
    QImage frame(400, 550, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.drawPixmap(0, 0, QPixmap(path));
    painter.end();
    return rewardtest::imageOf(QPixmap::fromImage(frame));
}

} // namespace

class IndividualRewardForm : public ClassroomWindowTest
{
};

TEST_F(IndividualRewardForm, FramesByAnswerAndPartWithTheCountOnAllButTheDrop)
{
    const struct
    {
        bool isRight;
        int part;
        int count;
    } rows[] = {{true, 0, 3}, {true, 1, 5}, {true, 2, 2}, {true, 0, 0}, {true, 2, 0}, {false, 0, 4}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "isRight " << row.isRight << " part " << row.part << " count " << row.count);
        auto *form = new StuReceiveIndividualRewardForm(QString(), row.count, maskWidget(), false, row.isRight, row.part, false);
        const QList<QImage> frames = framesOf(form);
        const QVector<rewardrules::Frame> expected = rewardrules::individualFrames(row.isRight, row.part);
        ASSERT_EQ(frames.size(), expected.size());
        for (int i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(expected.at(i).picture.toStdString());
            EXPECT_TRUE(sameOutsideTheCount(frames.at(i), framePicture(expected.at(i).picture))) << "frame " << i;
            const int written = whitePixels(frames.at(i), kCountBox);
            if (expected.at(i).withCount && row.count != 0)
                EXPECT_GT(written, 20) << "the count on frame " << i;
            else
                EXPECT_EQ(written, 0) << "no count on frame " << i;
        }
        delete form;
    }
}

// A count ends inside the frame: "x12" moves left of where "x3" stands.
TEST_F(IndividualRewardForm, ALongCountEndsInsideTheFrame)
{
    auto columnsOfTheCount = [](int count) {
        StuReceiveIndividualRewardForm form(QString(), count, nullptr, false, true, 2, false);
        const QImage frame = rewardtest::imageOf(*form.findChild<AnimatedLabel *>()->pixmap());
        int first = -1, last = -1;
        for (int x = 300; x < frame.width(); ++x) {
            if (whitePixels(frame, QRect(x, 410, 1, 50)) > 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return std::make_pair(first, last);
    };
    const auto [shortFirst, shortLast] = columnsOfTheCount(3);
    EXPECT_GE(shortFirst, 348) << "at 358 or a little further left";
    EXPECT_LE(shortFirst, 362);
    EXPECT_LE(shortLast, 396);
    const auto [longFirst, longLast] = columnsOfTheCount(12);
    EXPECT_LT(longFirst, shortFirst - 8) << "moved left";
    EXPECT_LE(longLast, 396) << "ends inside the frame";
    EXPECT_GT(longLast - longFirst, shortLast - shortFirst + 8) << "all three characters";
}

TEST_F(IndividualRewardForm, PaceLoopRangeAndTheEndOfAPass)
{
    // The pace: one frame every 58 ms, from the start.
    auto *looping = new StuReceiveIndividualRewardForm(QString(), 1, maskWidget(), false, true, 1, true);
    auto *label = looping->findChild<AnimatedLabel *>();
    ASSERT_NE(label, nullptr);
    const auto *timer = label->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), rewardrules::FramePeriodMs);
    EXPECT_EQ(label->size(), QSize(400, 500));
    EXPECT_EQ(label->pos(), QPoint(0, 25));
    EXPECT_EQ(looping->size(), QSize(565, 550)) << "the narrow popup's width stays";

    // Part 1 with loop: after the whole first pass the closed bottle repeats, frames 5 to 21.
    QSignalSpy passes(looping, &StuReceiveIndividualRewardForm::curPlayLoopFinished);
    const QList<QImage> pass = framesOf(looping);
    ASSERT_EQ(pass.size(), 21);
    EXPECT_EQ(passes.size(), 1) << "the first pass ended";
    // The step that ended the pass already showed the range's first frame.
    EXPECT_EQ(rewardtest::imageOf(*label->pixmap()), pass.at(4));
    for (int i = 5; i <= 20; ++i) {
        label->changeImage();
        EXPECT_EQ(rewardtest::imageOf(*label->pixmap()), pass.at(i)) << i;
    }
    EXPECT_EQ(passes.size(), 1);
    label->changeImage();
    EXPECT_EQ(rewardtest::imageOf(*label->pixmap()), pass.at(4)) << "and round again";
    EXPECT_EQ(passes.size(), 2) << "one pass of the range ended";
    delete looping;

    // Without loop, shown: the form hides itself once its one pass has run, in real time.
    auto *once = new StuReceiveIndividualRewardForm(QStringLiteral("Lin Wei send to : Chen Yu"), 2, maskWidget(), true,
                                                    true, 0, false);
    QPointer<StuReceiveIndividualRewardForm> guard(once);
    QSignalSpy ended(once, &StuReceiveIndividualRewardForm::curPlayLoopFinished);
    once->QWidget::show();
    once->startAnimation();
    EXPECT_TRUE(once->isVisible());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !once->isVisible(); }, 15000)) << "hidden after its pass";
    EXPECT_EQ(ended.size(), 1);
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(ended.size(), 1) << "and no second pass";
    EXPECT_TRUE(guard) << "hidden, not deleted";
    delete once;

    // A wrong answer: one still picture, nothing runs on, the form stays.
    auto *wrong = new StuReceiveIndividualRewardForm(QString(), 0, maskWidget(), true, false, 0, false);
    wrong->QWidget::show();
    wrong->startAnimation();
    auto *still = wrong->findChild<AnimatedLabel *>();
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_FALSE(still->findChild<QTimer *>()->isActive());
    EXPECT_TRUE(wrong->isVisible());
    delete wrong;
}

class AnimatedCtrlTest : public ClassroomWindowTest
{
};

TEST_F(AnimatedCtrlTest, PlayHoldsItsCallerForItsTimeThenTheFormGoes)
{
    auto *form = new StuReceiveIndividualRewardForm(QString(), 3, maskWidget(), true, true, 0, false);
    QPointer<StuReceiveIndividualRewardForm> guard(form);
    const QPoint built = form->pos();
    EXPECT_EQ(built, mainWindow()->geometry().center() - form->rect().center()) << "built over the main window's middle";
    QElapsedTimer clock;
    {
        AnimatedCtrl ctrl(form);
        int ticks = 0;
        QTimer watch; // the loop runs other timers meanwhile
        QObject::connect(&watch, &QTimer::timeout, [&] { ++ticks; });
        watch.start(100);
        clock.start();
        ctrl.play(QPoint(-1, -1));
        const qint64 held = clock.elapsed();
        EXPECT_GE(held, AnimatedCtrl::PlayMs - 50);
        EXPECT_LT(held, AnimatedCtrl::PlayMs + 4000) << "with room for a busy machine";
        EXPECT_GT(ticks, 10);
        ASSERT_TRUE(guard) << "alive until its controller goes";
        EXPECT_EQ(form->pos(), built) << "(-1, -1) leaves it where it was built";
        EXPECT_FALSE(form->isVisible()) << "its one pass ran within the time";
    }
    EXPECT_FALSE(guard) << "deleted with the controller";

    auto *placed = new StuReceiveIndividualRewardForm(QString(), 1, maskWidget(), true, true, 2, false);
    AnimatedCtrl ctrl(placed);
    QTimer::singleShot(200, [&] { EXPECT_EQ(placed->pos(), QPoint(120, 140)); });
    ctrl.play(QPoint(120, 140));
}

// A form whose parent goes while it plays is gone with it; the controller does not delete it again.
TEST_F(AnimatedCtrlTest, AFormWhoseParentGoesDuringThePlayIsDeletedOnce)
{
    auto *parent = new QWidget(maskWidget());
    auto *form = new StuReceiveIndividualRewardForm(QString(), 2, parent, true, true, 0, false);
    QPointer<StuReceiveIndividualRewardForm> guard(form);
    {
        AnimatedCtrl ctrl(form);
        QTimer::singleShot(300, [parent] { delete parent; });
        ctrl.play(QPoint(-1, -1));
        EXPECT_FALSE(guard);
    }
    SUCCEED() << "the controller went without a second deletion";
}

class EveryoneRewardForm : public ClassroomWindowTest
{
protected:
    QString buttonText(StuReceiveEveryoneRewardForm *form)
    {
        auto *button = form->findChild<ClickableLabel *>();
        return button ? button->getNormalText() : QString();
    }
};

TEST_F(EveryoneRewardForm, TheButtonCountsDownAndTheFormClosesWithNothingReported)
{
    auto *form = new StuReceiveEveryoneRewardForm(QStringLiteral("1001"), 4, maskWidget());
    QPointer<StuReceiveEveryoneRewardForm> guard(form);
    QSignalSpy received(form, &StuReceiveEveryoneRewardForm::recevieClick);
    EXPECT_EQ(form->size(), QSize(565, 510));
    auto *button = form->findChild<ClickableLabel *>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->pos(), QPoint(198, 476));
    EXPECT_EQ(button->size(), QSize(94, 35));

    // The ticks by hand: 10 at once, one less a tick down to 0, closed on the tick after.
    QStringList texts{buttonText(form)};
    for (int tick = 0; tick < 10; ++tick) {
        form->onTimeout();
        texts << buttonText(form);
    }
    QStringList expected;
    for (int n = 10; n >= 0; --n)
        expected << QStringLiteral("receive(%1s)").arg(n);
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(maskShown()) << "every tick shows the mask";
    form->onTimeout();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !guard; }, 5000)) << "closed and deleted";
    EXPECT_TRUE(received.isEmpty());
    EXPECT_FALSE(maskShown());
}

TEST_F(EveryoneRewardForm, InRealTimeTheFormGoesAfterElevenSecondsAndTakesTheMaskWithIt)
{
    auto *form = new StuReceiveEveryoneRewardForm(QStringLiteral("1001"), 2, maskWidget());
    QPointer<StuReceiveEveryoneRewardForm> guard(form);
    QStringList texts;
    QObject::connect(form, &StuReceiveEveryoneRewardForm::recevieClick, [] { ADD_FAILURE() << "nothing was taken"; });
    form->show(true);
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (guard && (texts.isEmpty() || texts.last() != buttonText(form)))
            texts << buttonText(form);
    });
    watch.start(50);
    EXPECT_TRUE(testsupport::waitUntil([&] { return guard && maskShown(); }, 3000)) << "the mask after the first tick";
    EXPECT_TRUE(testsupport::waitUntil([&] { return !guard; }, 20000));
    const qint64 lived = clock.elapsed();
    EXPECT_GE(lived, 10 * StuReceiveEveryoneRewardForm::TickMs);
    EXPECT_FALSE(maskShown());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("receive(10s)"));
    EXPECT_EQ(texts.last(), QStringLiteral("receive(0s)"));
    EXPECT_EQ(texts.size(), 11) << texts.join(QStringLiteral(", ")).toStdString();
}

// A receive during the drop waits for the end of the current pass; then the opening plays where
// the form stood, with the count, and the form reports the teacher and the count.
TEST_F(EveryoneRewardForm, AReceiveOpensTheBottleAfterThePassThenReports)
{
    auto *form = new StuReceiveEveryoneRewardForm(QStringLiteral("1001"), 3, maskWidget());
    QPointer<StuReceiveEveryoneRewardForm> guard(form);
    auto *bottle = form->findChild<StuReceiveIndividualRewardForm *>();
    ASSERT_NE(bottle, nullptr);
    EXPECT_FALSE(bottle->isWindow()) << "the bottle is inside the form";
    EXPECT_EQ(bottle->pos(), QPoint(0, 0));
    form->show(true);
    const QPoint stood = form->pos();
    ASSERT_TRUE(testsupport::waitUntil([&] { return form->isVisible(); }, 3000));

    QElapsedTimer clock;
    clock.start();
    qint64 passEnded = -1, openingSeen = -1;
    QPointer<StuReceiveIndividualRewardForm> opening;
    QObject::connect(bottle, &StuReceiveIndividualRewardForm::curPlayLoopFinished, [&] {
        if (passEnded < 0)
            passEnded = clock.elapsed();
    });
    QTimer watch; // runs inside the opening's own loop too
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (opening)
            return;
        for (auto *candidate : maskWidget()->findChildren<StuReceiveIndividualRewardForm *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (candidate->isVisible()) {
                opening = candidate;
                openingSeen = clock.elapsed();
                EXPECT_EQ(candidate->pos(), stood);
                EXPECT_EQ(candidate->rewardCount(), 3);
            }
        }
    });
    watch.start(10);
    QSignalSpy received(form, &StuReceiveEveryoneRewardForm::recevieClick);
    const qint64 mark = reportlog::mark();
    auto *button = form->findChild<ClickableLabel *>();
    widgetprobe::click(button, button->rect().center());
    const qint64 clicked = clock.elapsed();

    ASSERT_TRUE(testsupport::waitUntil([&] { return !received.isEmpty(); }, 15000));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().at(0).toString(), QStringLiteral("1001"));
    EXPECT_EQ(received.first().at(1).toInt(), 3);
    const qint64 reported = clock.elapsed();
    ASSERT_GE(passEnded, 0);
    ASSERT_GE(openingSeen, 0) << "the opening was shown";
    EXPECT_LT(clicked, passEnded) << "clicked during the first pass";
    EXPECT_GE(openingSeen, passEnded) << "opened after the pass, not at once";
    EXPECT_GE(reported - openingSeen, AnimatedCtrl::PlayMs - 150) << "reported after the opening";
    EXPECT_TRUE(testsupport::waitUntil([&] { return !guard && !opening; }, 5000)) << "both forms gone";
    EXPECT_FALSE(maskShown());

    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("StuReceiveEveryoneRewardForm::onReceiveClicked")),
              QList<QString>{QStringLiteral("StuReceiveEveryoneRewardForm::m_pReceiveButton BtnClicked ")});
}

TEST_F(EveryoneRewardForm, TheMaskIsReleasedHoweverTheFormGoes)
{
    // Deleted from outside while it shows the mask (its parent's window closing, say).
    auto *form = new StuReceiveEveryoneRewardForm(QStringLiteral("1001"), 1, maskWidget());
    form->onTimeout();
    EXPECT_TRUE(maskShown());
    delete form;
    EXPECT_FALSE(maskShown());

    // Another owner keeps the mask: the form lets go of its own part only.
    int otherOwner = 0;
    mask()->showMasking(&otherOwner);
    form = new StuReceiveEveryoneRewardForm(QStringLiteral("1001"), 1, maskWidget());
    QPointer<StuReceiveEveryoneRewardForm> guard(form);
    form->onTimeout();
    for (int tick = 0; tick < 11; ++tick)
        form->onTimeout();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !guard; }, 5000));
    EXPECT_TRUE(maskShown()) << "still wanted by the other owner";
    mask()->hideMasking(&otherOwner);
    EXPECT_FALSE(maskShown());
}
