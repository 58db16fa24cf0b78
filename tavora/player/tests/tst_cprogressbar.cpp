// The players' seek bar: its track from tables, the rate held to [0, 1] with the thumb at the
// edges, presses before and after the track, a thumb drag's signals in order, a press during a
// drag, a bar without seeking, the full track, under real mouse events; and its pictures.
#include "cprogressbar.h"
#include "playerrules.h"

#include <testsupport/gallery.h>
#include <testsupport/widgetprobe.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Tests the seek bar at three levels. The playerrules functions that turn a rate into a pixel and
// back are checked from tables, without a widget. The SeekBar fixture then puts a real bar on a
// shown window and appends its three signals to one shared list, so a test can check what was
// emitted and in which order. Mouse input goes either straight to a widget through widgetprobe or
// through the window through QTest, and the last tests read grabbed pixels or save a gallery
// sheet.
const QColor Played(48, 197, 255);
const QColor Remaining(143, 143, 143);
const QColor Ground(0x17, 0x2c, 0x3a);

// A bar of the audio player's size (240 wide, its 12-pixel thumb) on a shown window, with what
// it emitted as a list of texts in order.
class SeekBar : public ::testing::Test
{
protected:
    SeekBar()
    {
        m_bar.setFixedWidth(240);
        m_bar.move(20, 40);
        m_bar.show();
        QObject::connect(&m_bar, &CProgressBar::broadRateBtnPressed, [this] { said << QStringLiteral("pressed"); });
        QObject::connect(&m_bar, &CProgressBar::broadRateBtnReleased, [this] { said << QStringLiteral("released"); });
        QObject::connect(&m_bar, &CProgressBar::broadCurrentRate,
                         [this](double rate) { said << QStringLiteral("rate %1").arg(rate); });
    }

    // Looks the thumb up by its object name, so the bar has to keep a child called "thumb".
    // Renaming it gives a null pointer here and breaks the tests that use it.
    QWidget *thumb() { return m_bar.findChild<QWidget *>(QStringLiteral("thumb")); }
    QWindow *window() { return m_window.windowHandle(); }
    QPoint onBar(int x) { return m_bar.mapTo(&m_window, QPoint(x, 6)); }
    // Maps the thumb's centre at the moment of the call. The result changes as the thumb moves, so
    // a drag has to store its starting point once.
    QPoint onThumb() { return thumb()->mapTo(&m_window, QPoint(6, 6)); }
    void press(int x) { widgetprobe::click(&m_bar, QPoint(x, 6)); }

    // Declared before m_bar because it is the bar's parent. Members are destroyed in reverse, so
    // the bar goes first and detaches itself before the window would delete its children.
    widgetprobe::Window m_window{QSize(300, 100), Ground};
    CProgressBar m_bar{Played, Remaining, QStringLiteral(":/res/player/audio_rate.png"), &m_window};
    QStringList said;
};

} // namespace

TEST(SeekBarTrack, PositionsAndRatesFromTables)
{
    struct Position
    {
        int width, thumb;
        double rate;
        int x;
    };
    // The thumb's centre travels width minus thumb pixels, starting half a thumb in, and fractions
    // are cut off. For 240, 12 and 0.333 that is 228 * 0.333 + 6 = 81.924, so 81; for 285 at 0.5
    // it is 136.5 + 6 = 142.5, so 142.
    const Position positions[] = {{240, 12, 0.0, 6}, {240, 12, 1.0, 234}, {240, 12, 0.5, 120}, {240, 12, 0.333, 81},
                                  {285, 12, 0.5, 142}, {440, 12, 1.0, 434}, {241, 13, 0.5, 120}};
    for (const Position &p : positions)
        EXPECT_EQ(playerrules::trackX(p.width, p.thumb, p.rate), p.x) << p.width << " " << p.rate;

    struct Pointer
    {
        int x;
        double rate;
    };
    // The inverse mapping: 177 gives (177 - 6) / 228 = 0.75. Places before 6 or after 234 are held
    // to 0 and 1, also when the pointer is outside the bar.
    const Pointer pointers[] = {{-30, 0.0}, {0, 0.0}, {6, 0.0}, {120, 0.5}, {177, 0.75}, {234, 1.0}, {239, 1.0}, {900, 1.0}};
    for (const Pointer &p : pointers)
        EXPECT_DOUBLE_EQ(playerrules::rateAt(p.x, 240, 12), p.rate) << p.x;
    // Here the travel is 12 - 12 = 0, so the rate cannot come from a division by it; the answer
    // has to be 0.
    EXPECT_DOUBLE_EQ(playerrules::rateAt(5, 12, 12), 0.0) << "a bar no wider than its thumb";

    EXPECT_DOUBLE_EQ(playerrules::clampedRate(1.7), 1.0);
    EXPECT_DOUBLE_EQ(playerrules::clampedRate(-0.2), 0.0);
    // NaN compares false with both limits, so a plain minimum and maximum check could let it
    // through. It has to become 0 before it reaches the thumb's position.
    EXPECT_DOUBLE_EQ(playerrules::clampedRate(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_DOUBLE_EQ(playerrules::playedRate(61000, 185000), 61000.0 / 185000.0);
    EXPECT_DOUBLE_EQ(playerrules::playedRate(500, 0), 0.0) << "no total yet";
}

TEST_F(SeekBar, TheRateIsHeldAndTheThumbFollowsIt)
{
    EXPECT_EQ(m_bar.height(), 12) << "as high as the thumb";
    EXPECT_EQ(m_bar.rate(), 0.0);
    EXPECT_EQ(thumb()->pos(), QPoint(0, 0));
    struct Row
    {
        double set, stored;
        int thumbX;
    };
    // The thumb's left edge is the track position minus half a thumb: rate 1 gives 234 - 6 = 228,
    // and 0.5 gives 120 - 6 = 114. The last row sets exactly 1.0 after another value, so the upper
    // limit itself is covered as well as the clamp.
    for (const Row &row : {Row{1.7, 1.0, 228}, Row{-0.2, 0.0, 0}, Row{0.5, 0.5, 114}, Row{1.0, 1.0, 228}}) {
        m_bar.setRate(row.set);
        EXPECT_EQ(m_bar.rate(), row.stored) << row.set;
        EXPECT_EQ(thumb()->pos(), QPoint(row.thumbX, 0)) << row.set;
    }
    EXPECT_TRUE(said.isEmpty()) << "setRate announces nothing";
}

TEST_F(SeekBar, APressJumpsToThePressedPlaceHeldToTheTrack)
{
    // Each press lands where the thumb is not: it starts at 228, the first press sends it to 0,
    // and the second sends it back to 228, which leaves 120 free.
    m_bar.setRate(1.0); // the thumb out of the way, at the right edge
    press(2);           // left of the track's start at 6
    EXPECT_EQ(m_bar.rate(), 0.0);
    press(239);         // beyond its end at 234
    EXPECT_EQ(m_bar.rate(), 1.0);
    press(120);
    // A click on the bar emits the new rate only. The pressed and released signals belong to the
    // thumb, so their absence from this list is part of the check.
    EXPECT_EQ(said, (QStringList{"rate 0", "rate 1", "rate 0.5"}));
    EXPECT_EQ(thumb()->pos(), QPoint(114, 0));
}

TEST_F(SeekBar, AThumbDragSaysNothingUntilItsRelease)
{
    QTest::mouseMove(window(), onThumb());
    QTest::mousePress(window(), Qt::LeftButton, {}, onThumb());
    // Stored once, since onThumb() follows the moving thumb and would add its travel to every
    // step.
    const QPoint start = onThumb();
    // Six steps of 19 move the pointer 114 pixels, which is 114 / 228 = 0.5 of the travel. The 3
    // pixels downwards must have no effect.
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(window(), start + QPoint(19 * step, 3));
    EXPECT_EQ(said, QStringList{"pressed"}) << "nothing while the thumb moves";
    // The bar's own rate already follows the drag; only the announcement waits for the release.
    EXPECT_DOUBLE_EQ(m_bar.rate(), 0.5);
    EXPECT_EQ(thumb()->pos(), QPoint(114, 0));

    // A press on the bar while the drag runs changes nothing.
    QMouseEvent extra(QEvent::MouseButtonPress, QPointF(200, 6), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent directly to the bar, because events given to the window during a drag go to the widget
    // that holds the mouse, the thumb. If it were obeyed, the rate would become (200 - 6) / 228,
    // about 0.85.
    QApplication::sendEvent(&m_bar, &extra);
    EXPECT_DOUBLE_EQ(m_bar.rate(), 0.5);

    // Past the track's end the rate stays 1.
    QTest::mouseMove(window(), start + QPoint(400, 0));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, start + QPoint(400, 0));
    // The rate comes after "released", so a listener that stops following the pointer on release
    // still receives the final value last.
    EXPECT_EQ(said, (QStringList{"pressed", "released", "rate 1"}));
    EXPECT_EQ(m_bar.rate(), 1.0);
}

TEST_F(SeekBar, WithoutSeekingOnlySetRateMovesTheThumb)
{
    m_bar.setSeekable(false);
    press(120);
    widgetprobe::drag(thumb(), QPoint(6, 6), QPoint(100, 0));
    widgetprobe::click(thumb(), QPoint(6, 6));
    EXPECT_EQ(m_bar.rate(), 0.0);
    EXPECT_EQ(thumb()->pos(), QPoint(0, 0));
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char(',')).toStdString();
    m_bar.setRate(0.7);
    // 228 * 0.7 + 6 = 165.6 is cut to 165, which puts the thumb's left edge at 159.
    EXPECT_EQ(thumb()->pos(), QPoint(int(228 * 0.7 + 6) - 6, 0));
}

TEST_F(SeekBar, TheLineRunsFromHalfAThumbInsideOrFromEdgeToEdge)
{
    m_bar.setRate(0.5);
    QImage shot = widgetprobe::shot(&m_bar);
    EXPECT_TRUE(widgetprobe::near(shot.pixelColor(40, 6), Played)) << "played left of the thumb";
    EXPECT_TRUE(widgetprobe::near(shot.pixelColor(200, 6), Remaining)) << "remaining right of it";
    // At rate 0.5 the thumb covers 114 to 126, so it cannot hide the line's ends at 2 and 237. The
    // tolerance of 40 also rules out pixels that merely come close to the line's colour.
    EXPECT_FALSE(widgetprobe::near(shot.pixelColor(2, 6), Played, 40)) << "the line starts at 6";
    EXPECT_FALSE(widgetprobe::near(shot.pixelColor(237, 6), Remaining, 40)) << "and ends at 234";
    EXPECT_TRUE(widgetprobe::near(shot.pixelColor(120, 6), Qt::white, 12)) << "the thumb on the split";

    m_bar.setFullTrack(true);
    shot = widgetprobe::shot(&m_bar);
    EXPECT_TRUE(widgetprobe::near(shot.pixelColor(1, 6), Played));
    EXPECT_TRUE(widgetprobe::near(shot.pixelColor(238, 6), Remaining));
    // Full track changes how far the line is painted, not the mapping between rate and position.
    EXPECT_EQ(thumb()->pos(), QPoint(114, 0)) << "the thumb keeps its place";
}

TEST_F(SeekBar, GalleryTheSeekBar)
{
    // Made higher so all four strips fit: the lowest bar is at 150 and its strip reaches down to
    // 176.
    m_window.resize(300, 200);
    m_bar.move(20, 24);
    m_bar.setRate(0.0);
    CProgressBar third(Played, Remaining, QStringLiteral(":/res/player/audio_rate.png"), &m_window);
    third.setFixedWidth(240);
    third.move(20, 64);
    third.setRate(0.35);
    third.show();
    CProgressBar end(Played, Remaining, QStringLiteral(":/res/player/audio_rate.png"), &m_window);
    end.setFixedWidth(240);
    end.move(20, 104);
    end.setRate(1.0);
    end.show();
    CProgressBar full(Played, Remaining, QStringLiteral(":/res/player/audio_rate.png"), &m_window);
    full.setFixedWidth(260);
    full.move(20, 150);
    full.setFullTrack(true);
    full.setRate(0.6);
    full.show();
    gallery::Sheet sheet(QStringLiteral("Seek bar"), 760);
    // Cuts 40 rows from the window, starting 14 above the bar. The tops of 24, 64, 104 and 150
    // give strips from 10, 50, 90 and 136, so no strip shows part of a neighbouring bar.
    const auto strip = [&](const CProgressBar &bar) {
        return m_window.grab(QRect(0, bar.y() - 14, 300, 40));
    };
    sheet.add(QStringLiteral("at the start"), strip(m_bar));
    sheet.add(QStringLiteral("at 0.35"), strip(third));
    sheet.add(QStringLiteral("at the end"), strip(end));
    sheet.add(QStringLiteral("full track at 0.6 (the video's)"), strip(full));
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-player-seekbar"), sheet.finish()).isEmpty());
}
