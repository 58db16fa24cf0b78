// The main window's chrome: the button strip's two layouts and signals, the title, the animated
// ground and the recording frame's pieces.
#include <common/background.h>
#include <common/classtitle.h>
#include <common/crecordingframe_horizontal.h>
#include <common/crecordingframe_verticality.h>
#include <common/windowoperation.h>

#include <common/animatedlabel.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include "commontestsupport.h"

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>

#include <QPointer>
#include <QPropertyAnimation>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using commontest::ClientType;
using commontest::paintedAlone;

namespace {

// The list follows the order of the strip's children, and the tests read it as setting, minimize,
// close. Creating the buttons in another order, or raising one of them, would change what the
// indexes mean.
QList<ClickableLabel *> buttons(WindowOperation &strip)
{
    return strip.findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

TEST(WindowOperation, NarrowAndWideLayouts)
{
    WindowOperation strip;
    const QList<ClickableLabel *> all = buttons(strip);
    ASSERT_EQ(all.size(), 3);
    ClickableLabel *setting = all.at(0);
    ClickableLabel *minimize = all.at(1);
    ClickableLabel *close = all.at(2);
    EXPECT_EQ(setting->toolTip(), QStringLiteral("setting"));
    // A child counts as visible only when its parent is shown, so the visibility checks need this
    // first.
    strip.show();

    struct Case
    {
        bool wide;
        const char *picture;
        bool settingVisible;
        QPoint minimizeAt;
        QPoint closeAt;
    };
    // The third row repeats the first after the wide one, which shows that going back restores the
    // size, the positions and the hidden button.
    const Case cases[] = {
        {false, ":/res/chuan1.png", false, {50, 15}, {85, 15}}, // as constructed
        {true, ":/res/chuan2.png", true, {80, 15}, {110, 15}},
        {false, ":/res/chuan1.png", false, {50, 15}, {85, 15}},
    };
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wide ? "wide" : "narrow");
        // The first row checks the strip as the constructor leaves it, so nothing may be called
        // before it.
        if (!first)
            strip.showSettingButton(c.wide);
        first = false;
        EXPECT_EQ(strip.size(), QPixmap(QString::fromLatin1(c.picture)).size());
        EXPECT_EQ(setting->isVisible(), c.settingVisible);
        if (c.settingVisible) {
            EXPECT_EQ(setting->pos(), QPoint(50, 15));
        }
        EXPECT_TRUE(minimize->isVisible());
        EXPECT_EQ(minimize->pos(), c.minimizeAt);
        EXPECT_EQ(close->pos(), c.closeAt);
        EXPECT_EQ(close->size(), QSize(24, 24));
    }
    // Shows that the two pictures differ in width; with equal sizes the check in the loop could
    // not tell the layouts apart.
    EXPECT_LT(QPixmap(QStringLiteral(":/res/chuan1.png")).width(), QPixmap(QStringLiteral(":/res/chuan2.png")).width());

    strip.setViewGeometry(300, 7, 1, 1); // moves; the size stays the picture's
    EXPECT_EQ(strip.geometry(), QRect(QPoint(300, 7), QPixmap(QStringLiteral(":/res/chuan1.png")).size()));
}

TEST(WindowOperation, EachButtonSignalsAndSettingsSignalsBeforeItsRecord)
{
    WindowOperation strip;
    // The settings button is hidden in the narrow layout and has to be visible for the click.
    strip.showSettingButton(true);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    const QList<ClickableLabel *> all = buttons(strip);
    ASSERT_EQ(all.size(), 3);

    QSignalSpy setting(&strip, &WindowOperation::doSetting);
    QSignalSpy resize(&strip, &WindowOperation::doResize);
    QSignalSpy close(&strip, &WindowOperation::doClose);

    const qint64 mark = reportlog::mark();
    // Stays -1 if the signal never comes, which keeps that apart from a signal with no record yet.
    int recordsAtSignal = -1;
    // The lambda runs inside the emit and counts the records at that moment. Zero there and one
    // after the click prove that the record is written after the signal, so a receiver never finds
    // it in the log.
    QObject::connect(&strip, &WindowOperation::doSetting,
                     [&] { recordsAtSignal = reportlog::since(mark, QStringLiteral("ACTION")).size(); });
    QTest::mouseClick(all.at(0), Qt::LeftButton);
    EXPECT_EQ(setting.count(), 1);
    EXPECT_EQ(recordsAtSignal, 0);
    const QList<QJsonObject> records = reportlog::since(mark, QStringLiteral("ACTION"));
    ASSERT_EQ(records.size(), 1);
    const QJsonObject content = records.first().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("function")).toString(), QStringLiteral("WindowOperation::onSettingClicked"));
    EXPECT_EQ(content.value(QStringLiteral("actionname")).toString(), QStringLiteral("WindowOperation::setting btnClicked"));

    // The middle button reports through doResize; the strip only signals, and the test checks no
    // change of a window here.
    QTest::mouseClick(all.at(1), Qt::LeftButton);
    QTest::mouseClick(all.at(2), Qt::LeftButton);
    EXPECT_EQ(setting.count(), 1);
    EXPECT_EQ(resize.count(), 1);
    EXPECT_EQ(close.count(), 1);
    // Only the settings button leaves a record.
    EXPECT_EQ(reportlog::since(mark, QStringLiteral("ACTION")).size(), 1);
}

TEST(ClassTitle, TakesItsPictureAndDrawsTheName)
{
    ClassTitle title(QString(), nullptr);
    const QSize pictureSize = QPixmap(QStringLiteral(":/res/title.png")).size();
    EXPECT_EQ(title.size(), pictureSize);

    const QColor ink(108, 84, 26);
    // Counts exact matches only, so the blended pixels at the edges of the letters are left out.
    auto inkPixels = [&] {
        const QImage image = paintedAlone(title);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == ink ? 1 : 0;
        return count;
    };
    // Without a title the picture itself holds no pixel of this colour, so those counted
    // afterwards belong to the text.
    EXPECT_EQ(inkPixels(), 0);
    title.setTitle(QStringLiteral("Grade 3 reading <b>class</b>"));
    EXPECT_GT(inkPixels(), 20);

    // Only the position is taken; the 10 by 10 is ignored in favour of the picture's size.
    title.setViewGeometry(40, 2, 10, 10);
    EXPECT_EQ(title.geometry(), QRect(QPoint(40, 2), pictureSize));
}

TEST(RecordingFrame, PiecesAreRedFourPixelLinesOnTop)
{
    QWidget parent;
    CRecordingFrame_Horizontal horizontal(&parent);
    CRecordingFrame_Verticality vertical(&parent);
    EXPECT_EQ(horizontal.size(), QSize(100, 4));
    EXPECT_EQ(vertical.size(), QSize(4, 100));
    // The casts give both list entries one type, which the braces need for a loop over two
    // different classes.
    for (QWidget *piece : {static_cast<QWidget *>(&horizontal), static_cast<QWidget *>(&vertical)}) {
        // A widget with a parent is normally drawn inside it; these pieces are windows of their
        // own all the same.
        EXPECT_TRUE(piece->isWindow());
        const Qt::WindowFlags flags = piece->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(flags & Qt::FramelessWindowHint);
        const QImage image = paintedAlone(*piece);
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        // 100 * 4 pixels in either direction, so not one may be blended or left bare.
        EXPECT_EQ(red, 400); // the pen covers the whole piece
    }
    horizontal.setViewGeometry(10, 20, 100, 4);
    vertical.setViewGeometry(10, 20, 4, 100);
    EXPECT_EQ(horizontal.geometry(), QRect(10, 20, 100, 4));
    EXPECT_EQ(vertical.geometry(), QRect(10, 20, 4, 100));
}

TEST(Background, TheRecordingClientHasNoTimerNoAnimationAndHiddenBubbles)
{
    // Comes before the ground, whose timer, animation and bubbles are checked as its constructor
    // leaves them.
    ClientType recording(3);
    QWidget window;
    Background ground(1280, 700, &window);
    EXPECT_FALSE(ground.isEnableAnimation());
    EXPECT_EQ(ground.size(), QSize(1280, 700));
    // Only direct children are searched, so a timer inside a bubble would not be counted.
    EXPECT_TRUE(ground.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_TRUE(ground.findChildren<QPropertyAnimation *>().isEmpty());
    const QList<AnimatedLabel *> bubbles = ground.findChildren<AnimatedLabel *>();
    ASSERT_EQ(bubbles.size(), 3);
    // With the window still hidden no bubble could be visible, and the check below would prove
    // nothing.
    window.show();
    for (AnimatedLabel *bubble : bubbles) {
        EXPECT_FALSE(bubble->isVisible());
        EXPECT_FALSE(bubble->isPlaying());
    }
}

TEST(Background, ABubbleRisesFromOneOfTheFirstFifteenPointsAndHidesAtTheTop)
{
    ClientType teacher(1);
    QWidget window;
    const int w = 1280;
    Background ground(w, 700, &window);
    window.resize(w, 700);
    window.show();
    EXPECT_TRUE(ground.isEnableAnimation());
    const QList<QTimer *> timers = ground.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_TRUE(timers.first()->isActive());
    // Ten seconds between rises of five: in normal running a rise has ended before the next
    // begins.
    EXPECT_EQ(timers.first()->interval(), 10000);
    auto *rise = ground.findChild<QPropertyAnimation *>();
    ASSERT_NE(rise, nullptr);

    const QList<AnimatedLabel *> bubbles = ground.findChildren<AnimatedLabel *>();
    ASSERT_EQ(bubbles.size(), 3);
    AnimatedLabel *first = bubbles.first();
    EXPECT_TRUE(first->isPlaying());

    // With w = 1280 the points are six near the left edge, five from 1270 down to 1190 and four
    // from 895 down to 835. The middle stays free.
    const QList<QPoint> points = {QPoint(10, 620),      QPoint(30, 620),      QPoint(50, 650),
                                  QPoint(70, 640),      QPoint(90, 610),      QPoint(110, 610),
                                  QPoint(w - 10, 610),  QPoint(w - 30, 610),  QPoint(w - 50, 610),
                                  QPoint(w - 70, 610),  QPoint(w - 90, 610),  QPoint(w - 385, 610),
                                  QPoint(w - 405, 610), QPoint(w - 425, 610), QPoint(w - 445, 610)};
    QSet<int> picked;
    // The start point is picked anew each time, so many rounds are needed. An even pick would hit
    // each of the 15 points about 20 times, and asking for more than 10 different ones leaves room
    // for chance.
    for (int i = 0; i < 300; ++i) {
        rise->stop(); // a rise is over long before the next one
        // Called directly, so that the test need not wait for the ten-second timer.
        ground.onTimer();
        const QPoint start = rise->startValue().toPoint();
        // indexOf gives -1 for a point outside the list, which the check below turns into a
        // failure with the coordinates.
        const int index = points.indexOf(start);
        ASSERT_GE(index, 0) << start.x() << "," << start.y(); // never (w - 465, 610)
        picked.insert(index);
        // The bubble rises straight up: x stays and only y runs to 0.
        EXPECT_EQ(rise->endValue().toPoint(), QPoint(start.x(), 0));
    }
    EXPECT_GT(picked.size(), 10);
    EXPECT_EQ(rise->targetObject(), first);
    EXPECT_EQ(rise->propertyName(), QByteArray("pos"));
    EXPECT_EQ(rise->duration(), 5000);
    EXPECT_EQ(rise->state(), QAbstractAnimation::Running);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(bubbles.at(1)->isVisible()); // only the first bubble ever rises

    // Jumping to the end finishes the animation at once, without five seconds of waiting, and
    // whatever is tied to its end runs within this call.
    rise->setCurrentTime(rise->duration()); // the top: the animation stops
    EXPECT_EQ(rise->state(), QAbstractAnimation::Stopped);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->pos().y(), 0);
}

TEST(Background, GoesWhileABubbleRises)
{
    ClientType teacher(1);
    // Held by pointer so that the test can destroy the window in the middle of a rise.
    auto window = std::make_unique<QWidget>();
    // Not deleted here: the window is the parent and takes the ground with it.
    auto *ground = new Background(1280, 700, window.get());
    window->show();
    ground->onTimer();
    auto *rise = ground->findChild<QPropertyAnimation *>();
    ASSERT_NE(rise, nullptr);
    ASSERT_EQ(rise->state(), QAbstractAnimation::Running);
    // A QPointer turns null when its object is deleted, so the checks after the reset can ask
    // about objects that are gone.
    QList<QPointer<AnimatedLabel>> bubbles;
    for (AnimatedLabel *bubble : ground->findChildren<AnimatedLabel *>())
        bubbles.append(bubble);
    QPointer<QPropertyAnimation> animation(rise);
    // The rise stops while the ground goes and hides its bubble, which must still be there.
    window.reset();
    EXPECT_TRUE(animation.isNull());
    for (const QPointer<AnimatedLabel> &bubble : bubbles)
        EXPECT_TRUE(bubble.isNull());
}

TEST(Background, TheGroundIsAWaveFilledWithTheGradientAlsoWhenNarrow)
{
    ClientType recording(3); // no bubbles to mind
    // The widths take in a ground of many wave segments, one just under the longer segment of 150,
    // one equal to the shorter of 100, and one narrower than either.
    for (int width : {1280, 149, 100, 40}) {
        SCOPED_TRACE(width);
        Background ground(width, 500, nullptr);
        const QImage image = paintedAlone(ground);
        // Both edges and the middle, so that a wave ending too early or a gap at the right side
        // would be found.
        for (int x : {0, width / 2, width - 1}) {
            EXPECT_EQ(image.pixelColor(x, 3).alpha(), 0) << x; // above the wave's crests (y 5)
            EXPECT_EQ(image.pixelColor(x, 450), QColor(0, 116, 201)) << x;
        }
        EXPECT_EQ(image.pixelColor(1, 60), QColor(49, 196, 255));
        // The first segment always bends down: 100 or 150 pixels long, lowest at 15 in its middle.
        EXPECT_EQ(image.pixelColor(std::min(50, width / 2), 11).alpha(), 0);
        // The x is 50 for the widths 1280, 149 and 100, and 20 for 40. With the lowest point at
        // 15, y 11 is still above the wave and y 18 already inside it.
        EXPECT_EQ(image.pixelColor(std::min(50, width / 2), 18).alpha(), 255);
    }
}
