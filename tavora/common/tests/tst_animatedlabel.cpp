// The frame animation: the frames shown tick by tick, the pass signals by range and loop, the timer.
#include <common/animatedlabel.h>
#include <common/readingrecordwidget.h>

#include "recordtimetext.h"

#include <corekit/buttonicon.h>

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kFrames = 5;

// Frame i is 10 + i pixels wide, so the label's picture tells which frame it shows.
class Frames
{
public:
    explicit Frames(int count = kFrames)
    {
        for (int i = 0; i < count; ++i)
            icons.append(new ButtonIcon(10 + i, 4));
    }
    ~Frames() { qDeleteAll(icons); }
    QVector<ButtonIcon *> icons;
};

int shownFrame(const AnimatedLabel &label)
{
    const QPixmap *picture = label.pixmap();
    return picture && !picture->isNull() ? picture->width() - 10 : -1;
}

QTimer *frameTimer(AnimatedLabel &label)
{
    return label.findChild<QTimer *>();
}

// One step a call of changeImage: "F" for firstPlayLoopFinished, "C" for each
// curPlayLoopFinished, then the frame shown, or "-" when the call showed none.
class Steps
{
public:
    explicit Steps(AnimatedLabel &label)
        : m_label(label)
    {
        QObject::connect(&label, &AnimatedLabel::firstPlayLoopFinished, [this] { m_pending += QLatin1Char('F'); });
        QObject::connect(&label, &AnimatedLabel::curPlayLoopFinished, [this] { m_pending += QLatin1Char('C'); });
        // What the construction's own call showed.
        m_lastIndex = label.currentIndex();
        m_steps.append(QString::number(shownFrame(label)));
    }
    void step()
    {
        m_label.changeImage();
        const bool shown = m_label.currentIndex() != m_lastIndex;
        m_lastIndex = m_label.currentIndex();
        m_steps.append(m_pending + (shown ? QString::number(shownFrame(m_label)) : QStringLiteral("-")));
        m_pending.clear();
    }
    QString text() const { return m_steps.join(QLatin1Char(' ')); }

private:
    AnimatedLabel &m_label;
    QStringList m_steps;
    QString m_pending;
    int m_lastIndex = 0;
};

} // namespace

TEST(AnimatedLabel, FramesAndPassSignalsByRangeAndLoop)
{
    struct Case
    {
        const char *what;
        int first;
        int last;
        bool loop;
        int calls;
        const char *steps; // the construction's own call first
    };
    const Case cases[] = {
        {"whole list, no loop: stops on the last frame", -1, -1, false, 5, "0 1 2 3 4 FC-"},
        {"whole list, loop", -1, -1, true, 11, "0 1 2 3 4 FC0 1 2 3 4 C0 1"},
        {"range, loop: the range repeats", 2, 4, true, 9, "0 1 2 3 4 FC2 3 4 C2 3"},
        {"range, no loop: stops after the first pass", 2, 4, false, 5, "0 1 2 3 4 FC-"},
        {"range beyond the list: nothing moves", 1, kFrames, true, 3, "0 - - -"},
        {"range below the list: nothing moves", -1, 3, true, 2, "0 - -"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Frames frames;
        AnimatedLabel label(frames.icons, nullptr, false);
        Steps steps(label);
        label.setFrameRange(c.first, c.last);
        label.setLoop(c.loop);
        for (int i = 0; i < c.calls; ++i)
            steps.step();
        EXPECT_EQ(steps.text(), QString::fromLatin1(c.steps));
        EXPECT_FALSE(frameTimer(label)->isActive());
    }
}

TEST(AnimatedLabel, AutoPlayRunsOnePassAtTwentyFramesASecondAndStops)
{
    Frames frames;
    std::unique_ptr<AnimatedLabel> label;
    QElapsedTimer clock;
    clock.start();
    label = std::make_unique<AnimatedLabel>(frames.icons, nullptr, true);
    label->setLoop(false);
    EXPECT_EQ(shownFrame(*label), 0);
    EXPECT_EQ(frameTimer(*label)->interval(), 50);

    QSignalSpy first(label.get(), &AnimatedLabel::firstPlayLoopFinished);
    QSignalSpy current(label.get(), &AnimatedLabel::curPlayLoopFinished);
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.count() == 1; }, 5000));
    // Frames 1 to 4 and the pass end: five ticks of 50 ms (coarse timers may fire 5 % early).
    EXPECT_GE(clock.elapsed(), 5 * 47);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(shownFrame(*label), kFrames - 1);
    EXPECT_FALSE(frameTimer(*label)->isActive());
    EXPECT_TRUE(label->isPlaying());
}

TEST(AnimatedLabel, ASecondStartKeepsThePace)
{
    Frames frames(40); // no pass end while it is watched
    AnimatedLabel label(frames.icons, nullptr, false);
    label.start();
    label.start();
    QTimer *timer = frameTimer(label);
    EXPECT_EQ(timer->interval(), 50);
    // Runs after the label's own handler on every tick: one frame a tick, never two.
    QList<int> indexes;
    QObject::connect(timer, &QTimer::timeout, [&] { indexes.append(label.currentIndex()); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return indexes.size() >= 3; }, 5000));
    for (int i = 1; i < indexes.size(); ++i)
        EXPECT_EQ(indexes.at(i) - indexes.at(i - 1), 1) << i;
}

TEST(AnimatedLabel, StopShowsTheFirstFrameAndRestartRunsOnlyWhilePlaying)
{
    Frames frames;
    AnimatedLabel label(frames.icons, nullptr, false);
    label.setCurrentIndex(3);
    EXPECT_EQ(shownFrame(label), 3);
    label.start();
    QTimer *timer = frameTimer(label);
    EXPECT_TRUE(timer->isActive());

    label.stop();
    EXPECT_FALSE(label.isPlaying());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(shownFrame(label), 0);
    EXPECT_EQ(label.currentIndex(), 1);

    label.restart(); // not playing: back to the start, the timer stays off
    EXPECT_EQ(label.currentIndex(), 0);
    EXPECT_FALSE(timer->isActive());

    label.setFramesPerSecond(10);
    label.start(); // connects the stopped timer again
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    label.setCurrentIndex(4);
    label.restart();
    EXPECT_EQ(label.currentIndex(), 0);
    EXPECT_TRUE(timer->isActive());
    QSignalSpy ticks(timer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_EQ(shownFrame(label), 0);
}

TEST(AnimatedLabel, FramesFromPathsAndTheClick)
{
    AnimatedLabel label(QStringList{QStringLiteral(":/res/title.png"), QStringLiteral(":/res/chuan1.png")}, nullptr,
                        false);
    EXPECT_EQ(label.pixmap()->size(), QPixmap(QStringLiteral(":/res/title.png")).size());
    QSignalSpy clicks(&label, &AnimatedLabel::click);
    label.resize(40, 40);
    label.show();
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ReadingRecordWidget, TheRemainingTime)
{
    struct Case
    {
        qint64 duration;
        qint64 position;
        const char *text;
    };
    const Case cases[] = {
        {125000, 5000, "02''00"},
        {125000, 0, "02''05"},
        {125000, 125000, "02''05"}, // at the end the whole length shows again
        {59999, 59000, "00''00"},
        {3599000, 1000, "59''58"},
        {1000, 4000, "00''00"}, // a position past the end counts no further
    };
    for (const Case &c : cases)
        EXPECT_EQ(corekit::recordTimeText(c.duration, c.position), QString::fromLatin1(c.text)) << c.duration << " "
                                                                                              << c.position;

    ReadingRecordWidget widget(QStringList{QStringLiteral(":/res/title.png")}, nullptr, false);
    widget.setRecord(QStringLiteral("https://127.0.0.1/voice.mp3"), 125000);
    widget.setPosition(5000);
    EXPECT_EQ(widget.recordUrl(), QStringLiteral("https://127.0.0.1/voice.mp3"));
    EXPECT_FALSE(widget.isPlaying());
}
