// The six-seat tile's bottom bar: the layout for a name that fits and one that is cut (its tip
// above the cursor), the teacher's layout with the mute label, the hint and the level bar.
#include "bottombar.h"

#include "tiletestsupport.h"

#include <common/ctexttooltip.h>
#include <corekit/clickablelabel.h>
#include <corekit/progressbar.h>
#include <corekit/totalcommon.h>

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QCursor>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

using tiletest::part;

namespace {

// Lin fits at the widths the tests give it (200 and 240); the long name is cut at 160 and whole
// again at 600.
const QString ShortName = QStringLiteral("Lin");
const QString LongName = QStringLiteral("Alexandra Konstantinopoulou-Smith");

class BottomBarTest : public ::testing::Test
{
protected:
    // The bar gets the window as its last argument and the tests do not delete it. Its place in
    // the window is fixed, since the checks are on the bar's own size and its children's geometry.
    BottomBar *makeBar(const QString &name, int width)
    {
        auto *bar = new BottomBar(QStringLiteral("2001"), name, width, &window);
        bar->move(20, 40);
        bar->show();
        return bar;
    }
    // Expected positions are computed from this width, so the font has to be the one the bar lays
    // its labels out with; with another font the geometry checks fail although the layout is
    // right.
    static int textWidth(const QString &text) { return QFontMetrics(totalcommon::getFont(10, 50)).horizontalAdvance(text); }
    // findChild searches the whole tree below the window and gives null as long as no tip has been
    // made, which is how a test tells "no tip" from "a hidden tip".
    static CTextToolTip *tip(QWidget *window) { return window->findChild<CTextToolTip *>(); }

    widgetprobe::Window window{QSize(500, 200)};
};

} // namespace

TEST_F(BottomBarTest, ANameThatFitsIsShownWholeWithoutATip)
{
    BottomBar *bar = makeBar(ShortName, 240);
    EXPECT_EQ(bar->size(), QSize(240, 20));
    EXPECT_TRUE(bar->testAttribute(Qt::WA_TranslucentBackground));
    auto *name = part<ClickableLabel>(bar, "nameLabel");
    auto *hint = part<QLabel>(bar, "hintIcon");
    auto *volume = part<ProgressBar>(bar, "volumeBar");
    ASSERT_TRUE(name && hint && volume);
    EXPECT_EQ(part<QLabel>(bar, "muteLabel"), nullptr);

    EXPECT_EQ(name->text(), ShortName);
    EXPECT_EQ(name->geometry(), QRect(7, 2, textWidth(ShortName), 15));
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The level bar follows the text: it starts 7 pixels after the name's right edge, so it moves
    // with the name's width, while the hint is placed from the bar's right edge.
    EXPECT_EQ(volume->geometry(), QRect(7 + textWidth(ShortName) + 7, 2, 24, 12));
    // Counted from the right: 240 - 12 for the icon - 7 for the margin puts it at x = 221; after
    // the change to 200 below it is at 181.
    EXPECT_EQ(hint->geometry(), QRect(240 - 12 - 7, 2, 12, 15));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(volume->isVisible());

    // Resting on the name asks for no tip.
    EXPECT_EQ(tiletest::tooltipOf(name), QString());
    EXPECT_EQ(tip(&window), nullptr);

    // A narrower bar lays itself out again.
    bar->setBarWidth(200);
    EXPECT_EQ(bar->size(), QSize(200, 20));
    EXPECT_EQ(hint->geometry(), QRect(200 - 12 - 7, 2, 12, 15));
}

TEST_F(BottomBarTest, ACutNameShowsItselfWholeAboveTheCursor)
{
    BottomBar *bar = makeBar(LongName, 160);
    auto *name = part<ClickableLabel>(bar, "nameLabel");
    ASSERT_NE(name, nullptr);
    // What is left for the name: 160 less the hint (12), the level bar (24) and 35 for the gaps
    // gives 89 pixels.
    const int space = 160 - 12 - 24 - 35;
    const QString shown = name->text();
    EXPECT_EQ(shown, QFontMetrics(totalcommon::getFont(10, 50)).elidedText(LongName, Qt::ElideRight, space));
    // U+2026 is the ellipsis character that elidedText puts at the cut.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(textWidth(shown), space);
    EXPECT_EQ(name->size(), QSize(textWidth(shown), 15));

    widgetprobe::hover(name, QPoint(10, 7));
    // Read back after the hover because the tip's place is checked in screen coordinates against
    // the real cursor.
    const QPoint cursor = QCursor::pos();
    tiletest::tooltipOf(name);
    CTextToolTip *shownTip = tip(&window);
    ASSERT_NE(shownTip, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownTip->isVisible(); }, 5000));
    EXPECT_EQ(shownTip->text(), LongName);
    EXPECT_EQ(shownTip->size(), QSize(textWidth(LongName) + 15, 35));
    const QRect frame = shownTip->frameGeometry();
    // QRect::center() rounds to whole pixels, hence the tolerance of one.
    EXPECT_LE(std::abs(frame.center().x() - cursor.x()), 1);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge; that
    // edge lies 10 pixels above the cursor.
    EXPECT_EQ(frame.bottom() + 1, cursor.y() - 10);

    // Once the name fits again, resting on it shows nothing new.
    bar->setBarWidth(600);
    EXPECT_EQ(name->text(), LongName);
    // The tip object from the first hover still exists, so it is hidden first and then must stay
    // hidden; a check for null would not work here.
    shownTip->hide();
    tiletest::tooltipOf(name);
    EXPECT_FALSE(shownTip->isVisible());
}

TEST_F(BottomBarTest, TheTeachersBarSaysMute)
{
    BottomBar *bar = makeBar(LongName, 200);
    // The mute label exists only after this call: a bar without it has no child of that name, as
    // the student's bar at the end shows.
    bar->setTeacherClient(true);
    auto *mute = part<QLabel>(bar, "muteLabel");
    auto *hint = part<QLabel>(bar, "hintIcon");
    auto *name = part<ClickableLabel>(bar, "nameLabel");
    ASSERT_TRUE(mute && hint && name);
    EXPECT_EQ(mute->text(), QStringLiteral("mute"));
    EXPECT_EQ(mute->alignment(), Qt::AlignCenter);
    EXPECT_EQ(mute->palette().color(QPalette::WindowText), QColor(Qt::white));
    const int muteWidth = textWidth(QStringLiteral("mute"));
    EXPECT_EQ(mute->geometry(), QRect(200 - muteWidth - 7, 2, muteWidth, 15));
    // The mute label takes the right end and pushes the hint left. For a text 30 pixels wide the
    // label starts at 200 - 30 - 7 = 163 and the hint at 163 - 12 - 7 = 144.
    EXPECT_EQ(hint->geometry(), QRect(200 - muteWidth - 7 - 12 - 7, 2, 12, 15));
    EXPECT_LE(textWidth(name->text()), 200 - 12 - 24 - muteWidth - 35);
    EXPECT_FALSE(mute->isVisible());

    bar->setMute(true);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(mute->isVisible());
    bar->setMute(false);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(mute->isVisible());

    // Elsewhere only the hint shows.
    BottomBar *student = makeBar(ShortName, 200);
    student->setMute(true);
    EXPECT_TRUE(part<QLabel>(student, "hintIcon")->isVisible());
    EXPECT_EQ(part<QLabel>(student, "muteLabel"), nullptr);
}

TEST_F(BottomBarTest, TheLevelBarShowsTheVolume)
{
    BottomBar *bar = makeBar(ShortName, 200);
    auto *volume = part<ProgressBar>(bar, "volumeBar");
    const QColor lit(0x4c, 0xe0, 0x8a);
    int last = -1;
    // The values must rise, because each picture is compared with the one before: 0 lights
    // nothing, 20 must light more than that, and 50 more than 20.
    for (int value : {0, 20, 50}) {
        bar->setVolume(value, 50);
        // A level of 0 shows the bar too; it is hidden only until the first volume arrives.
        EXPECT_TRUE(volume->isVisible());
        const QImage picture = widgetprobe::shot(volume);
        const int litPixels = widgetprobe::countNear(picture, picture.rect(), lit, 30);
        if (value == 0)
            EXPECT_EQ(litPixels, 0);
        else
            EXPECT_GT(litPixels, last) << value;
        last = litPixels;
    }
}
