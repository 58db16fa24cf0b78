// The teaching area's frame: the stack's index rules, the tip's texts by live status, the
// courseware window's place inside the frame, and the frame's corners by class type.
#include <ppt/ppttabview.h>
#include <ppt/teatempleavetipwidget.h>

#include <corekit/datasingleton.h>

#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QStackedLayout>

#include <gtest/gtest.h>

namespace {

// A stand-in of the courseware window: a module view that records where it is placed.
class PlacedWindow : public QWidget, public kxmoduleview::IModuleView
{
public:
    // The rectangle is kept before it is applied, so a test can tell what the frame asked for from
    // what a layout made of it afterwards.
    void setViewGeometry(int x, int y, int width, int height) override
    {
        placed = QRect(x, y, width, height);
        setGeometry(placed);
    }
    QRect placed;
};

struct Tip
{
    QString title;
    Qt::Alignment alignment;
    bool secondLineShown;
};

// The labels are taken by their position in the tip's child list: the first is the title, the
// second the extra line, so a label put before them would shift both. isVisibleTo() asks whether
// the line would show along with the tip, which also works while the stack hides the tip.
Tip tipOf(PPTTabView &view)
{
    auto *tip = view.findChild<TeaTempleaveTipWidget *>();
    const QList<QLabel *> labels = tip->findChildren<QLabel *>();
    return {labels.at(0)->text(), labels.at(0)->alignment(), labels.at(1)->isVisibleTo(tip)};
}

int currentIndex(PPTTabView &view)
{
    return view.findChild<QStackedLayout *>()->currentIndex();
}

const Tip Away = {QStringLiteral("teacher leave temporarily"), Qt::AlignHCenter | Qt::AlignBottom, true};
const Tip NotBegun = {QStringLiteral("class will start immediately"), Qt::AlignCenter, false};
const Tip Over = {QStringLiteral("class already over"), Qt::AlignCenter, false};

// These are EXPECTs, so a mismatch is reported under the step's name and the rest of the table
// still runs.
void expectTip(PPTTabView &view, const Tip &expected, const char *step)
{
    const Tip tip = tipOf(view);
    EXPECT_EQ(tip.title, expected.title) << step;
    EXPECT_EQ(tip.alignment, expected.alignment) << step;
    EXPECT_EQ(tip.secondLineShown, expected.secondLineShown) << step;
}

} // namespace

// One view goes through all the steps, so each row starts from the page and the text that the row
// before it left. A row moved or dropped changes what the later ones must expect.
TEST(PPTTabView, TheStacksIndexRules)
{
    widgetprobe::Window window(QSize(800, 620));
    auto *view = new PPTTabView(1, QSize(740, 560), 10, &window);
    view->show();
    // The tip page is there from the start as index 0, so the window added below becomes index 1.
    EXPECT_EQ(currentIndex(*view), 0);
    expectTip(*view, Away, "at the start");
    EXPECT_EQ(tipOf(*view).title, QStringLiteral("teacher leave temporarily"));
    view->addWidget(new PlacedWindow);

    struct Step
    {
        const char *name;
        int index, liveStatus;
        int expectedIndex;
        Tip tip;
    } steps[] = {
        {"to the window", 1, 0, 1, Away},
        {"to the tip, class over", 0, 4, 0, Over},
        {"the tip again: the text stays", 0, 0, 0, Over},
        {"past the last page: nothing", 2, 0, 0, Over},
        {"below the first page: nothing", -1, 1, 0, Over},
        {"to the window again", 1, 4, 1, Over},
        {"to the tip, not begun", 0, 0, 0, NotBegun},
        {"back", 1, 0, 1, NotBegun},
        {"to the tip, the teacher away", 0, 1, 0, Away},
        {"back", 1, 0, 1, Away},
        {"to the tip with another status: unchanged", 0, 3, 0, Away},
    };
    // The status counts only on the way from the window to the tip. Status 0 shows it: in the
    // third row the tip is already up and its text stays Over, while in the seventh the same call
    // comes from page 1 and gives NotBegun.
    for (const Step &s : steps) {
        view->setCurrentIndex(s.index, s.liveStatus);
        EXPECT_EQ(currentIndex(*view), s.expectedIndex) << s.name;
        expectTip(*view, s.tip, s.name);
    }
}

TEST(PPTTabView, TheWindowIsPlacedInsideTheFrame)
{
    widgetprobe::Window window(QSize(1000, 700));
    auto *view = new PPTTabView(1, QSize(740, 560), 10, &window);
    auto *courseware = new PlacedWindow;
    view->addWidget(courseware);
    view->setCurrentIndex(1, 0);
    view->show();

    // The view is placed in its parent's coordinates, the courseware in the view's. Its corner is
    // therefore (10, 10) whatever the 30 and 20 are, and a frame of 10 on both sides leaves 740 -
    // 20 = 720 by 560 - 20 = 540.
    view->setViewGeometry(30, 20, 740, 560);
    EXPECT_EQ(view->geometry(), QRect(30, 20, 740, 560));
    EXPECT_EQ(courseware->placed, QRect(10, 10, 720, 540));
    EXPECT_EQ(courseware->geometry(), QRect(10, 10, 720, 540));

    view->setViewGeometry(0, 0, 900, 600);
    EXPECT_EQ(courseware->placed, QRect(10, 10, 880, 580));
    EXPECT_EQ(courseware->geometry(), QRect(10, 10, 880, 580));
    // The tip page takes the same place while it shows.
    view->setCurrentIndex(0, 1);
    EXPECT_EQ(view->findChild<TeaTempleaveTipWidget *>()->geometry(), QRect(10, 10, 880, 580));
}

TEST(PPTTabView, TheFrameIsRoundedInTheSixSeatClassOnly)
{
    struct Case
    {
        GlobalEnum::ClassType type;
        // True for a square corner, painted white up to the edge; false where the rounding leaves
        // the window's ground visible.
        bool cornerWhite;
    } cases[] = {{GlobalEnum::ClassTypeOVN, true}, {GlobalEnum::ClassTypeOVS, false}, {GlobalEnum::ClassTypeOpen, true}};
    const QColor ground(0x9a, 0xa6, 0xb0);
    for (const Case &c : cases) {
        DataSingleton::Instance()->setClassType(c.type);
        widgetprobe::Window window(QSize(400, 300), ground);
        auto *view = new PPTTabView(1, QSize(300, 200), 10, &window);
        view->show();
        const QImage shot = widgetprobe::shot(view);
        EXPECT_EQ(widgetprobe::near(shot.pixelColor(1, 1), Qt::white), c.cornerWhite) << c.type;
        EXPECT_TRUE(widgetprobe::near(shot.pixelColor(4, 100), Qt::white)) << "the frame's side, class type " << c.type;
    }
    // The last row leaves ClassTypeOpen in the singleton, which outlives this test, so later tests
    // in the same process get a fixed type again.
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
}
