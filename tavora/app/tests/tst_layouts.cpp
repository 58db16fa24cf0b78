// The class-type layouts: every id's place for the example window and a small one, the areas'
// arithmetic, the open class's recording rectangle and camera windows on one and two screens.
#include "layoutrules.h"
#include "mainwindowstate.h"
#include "openlayout.h"
#include "ovnlayout.h"
#include "ovslayout.h"
#include "placeholderview.h"

#include <app/moduleids.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <testsupport/qtprinters.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace layoutrules;

namespace {

// Tests compare the whole rectangle, so a 0 x 0 size in a table is checked like other values:
// QRect(1402, 80, 0, 0) differs from the QRect() of a view that got nothing.
struct Placed
{
    int id;
    QRect rect;
};

// The title the login stores: its right edge is 559.
const QRect Title(260, 0, 300, 60);

// The views the layouts read the width, height or position of; every other one is 200 x 100.
QSize sizeOf(int id)
{
    // The tables depend on these sizes. The class-begin view is 400 wide and centred on the type 1
    // board, 167 + (1220 - 400) / 2 = 577, and the teacher camera's 320 puts it at 1387 - 320 =
    // 1067 in type 3. Changing a size here moves those expected rectangles.
    switch (id) {
    case ModuleId::TeacherCamera:
        return QSize(320, 180);
    case ModuleId::CoStreamingStudent:
        return QSize(240, 135);
    case ModuleId::ClassBegin:
        return QSize(400, 100);
    default:
        return QSize(200, 100);
    }
}

// The layouts work on process-wide state: the DataSingleton, the window size and the registry of
// module views. The fixture owns the views and sets that state; a test adds views, calls layOut
// and reads the result with placed. Views have to be added before layOut, because it runs the
// first relayout itself.
class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The singleton and the registry outlive a test, so whatever an earlier one left is
        // replaced here. With a null top widget the open class's board rectangle is recorded
        // without an offset.
        mainwindowstate::moduleViews().clear();
        data->setClassTitleRect(Title);
        data->setClassRecordingMode(GlobalEnum::RecordingWindow);
        data->setRectScreenRecording(QRect());
        data->m_pTopWidget = nullptr;
    }
    void TearDown() override
    {
        // This runs before the members are destroyed, so the registry drops its plain pointers
        // while views still owns the widgets. The top widget is reset as well, since a test may
        // have pointed it at a window on its own stack.
        mainwindowstate::moduleViews().clear();
        data->m_pTopWidget = nullptr;
        data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    }

    void forgetViews()
    {
        // The registry goes first; the other way round it would hold pointers to deleted widgets.
        mainwindowstate::moduleViews().clear();
        views.clear();
    }
    PlaceholderView *add(int id, PlaceholderView::Placement placement = PlaceholderView::Placement::Record)
    {
        // The assignment deletes a view already held under the id. A test that needs both has to
        // move the first one out of views beforehand.
        views[id] = std::make_unique<PlaceholderView>(id, QString(), sizeOf(id), placement);
        mainwindowstate::moduleViews().insert(id, views[id].get());
        return views[id].get();
    }
    void addEvery(const QList<Placed> &placements)
    {
        for (const Placed &p : placements)
            add(p.id);
    }

    // A new layout of the class type for a window of the size at (0, 0), laid out once.
    std::unique_ptr<BaseLayout> layOut(int classType, QSize window)
    {
        // The class type and the window size are set before the constructor runs, so the new
        // layout finds them from its first step. A type other than OVN and OVS gets an OPENLayout.
        data->setClassType(GlobalEnum::ClassType(classType));
        mainwindowstate::width() = window.width();
        mainwindowstate::height() = window.height();
        std::unique_ptr<BaseLayout> layout;
        if (classType == GlobalEnum::ClassTypeOVN)
            layout = std::make_unique<OVNLayout>();
        else if (classType == GlobalEnum::ClassTypeOVS)
            layout = std::make_unique<OVSLayout>();
        else
            layout = std::make_unique<OPENLayout>();
        layout->setLayoutRect(QRect(QPoint(0, 0), window));
        layout->relayout();
        // The caller owns the layout. Keeping it lets a test call relayout again on the same
        // object, with the views as the first pass left them.
        return layout;
    }

    // What the layout gave the id's view last: the frame pieces take theirs as their geometry.
    QRect placed(int id)
    {
        // at() throws for an id that was not added, so a wrong id fails the test, where operator[]
        // would insert a null view.
        PlaceholderView *view = views.at(id).get();
        if (ModuleId::isFramePiece(id))
            return view->geometry();
        // A null rectangle stands for "not placed"; last() must not be called on an empty list.
        return view->given.isEmpty() ? QRect() : view->given.last();
    }

    DataSingleton *data = DataSingleton::Instance();
    std::map<int, std::unique_ptr<PlaceholderView>> views;
};

// One class type in one window size. The recording rectangles differ from case to case, so a value
// left in the singleton by the case before cannot pass for a new one.
struct LayoutCase
{
    const char *name;
    int classType;
    QSize window;
    QRect recording;
    QList<Placed> placements; // in the layout's order
};

const QList<LayoutCase> &layoutCases()
{
    // The numbers hang together: in type 3 at 1920 x 1040 the board's right edge is 168 + 1220 - 1
    // = 1387, so the student's camera starts at 1387 - 240 = 1147 and frame piece 21 at 1387 - 100
    // = 1287. Id 18 stands at 559 + 10 = 569 in each case, because it depends on the title and not
    // on the window.
    static const QList<LayoutCase> cases{
        {"type 1, 1920 x 1040", 1, {1920, 1040}, {122, 70, 1743, 960},
         {{2, {167, 80, 1220, 920}}, {3, {1402, 80, 0, 0}}, {5, {1367, 920, 0, 0}}, {8, {1565, 80, 280, 210}},
          {11, {1565, 300, 280, 710}}, {29, {-3, 155, 0, 770}}, {41, {149, 940, 18, 50}}, {6, {707, 1005, 0, 0}},
          {4, {117, 90, 40, 920}}, {17, {577, 90, 1220, 920}}, {18, {569, 25, 0, 0}}, {28, {1387, 850, 26, 76}}}},
        {"type 1, 1280 x 720", 1, {1280, 720}, {56, 100, 1169, 610},
         {{2, {101, 110, 712, 539}}, {3, {828, 110, 0, 0}}, {5, {793, 600, 0, 0}}, {8, {925, 80, 280, 210}},
          {11, {925, 300, 280, 390}}, {29, {-69, 185, 0, 389}}, {41, {83, 589, 18, 50}}, {6, {387, 654, 0, 0}},
          {4, {51, 120, 40, 539}}, {17, {257, 120, 712, 539}}, {18, {569, 25, 0, 0}}, {28, {813, 499, 26, 76}}}},
        {"type 2, 1920 x 1040", 2, {1920, 1040}, {0, 0, 1920, 1040},
         {{2, {129, 216, 1662, 734}}, {3, {1860, 216, 0, 0}}, {8, {161, 80, 0, 0}}, {10, {161, 80, 1598, 131}},
          {11, {1501, 216, 290, 734}}, {5, {960, 950, 0, 0}}, {7, {1840, 800, 0, 0}}, {17, {760, 226, 1662, 734}},
          {18, {569, 25, 0, 0}}, {28, {1791, 824, 26, 76}}, {4, {79, 226, 40, 0}}, {33, {139, 950, 0, 0}}}},
        {"type 2, 1280 x 720", 2, {1280, 720}, {0, 0, 1280, 720},
         {{2, {122, 168, 1036, 462}}, {3, {1220, 168, 0, 0}}, {8, {142, 80, 0, 0}}, {10, {142, 80, 996, 83}},
          {11, {868, 168, 290, 462}}, {5, {640, 630, 0, 0}}, {7, {1200, 480, 0, 0}}, {17, {440, 178, 1036, 462}},
          {18, {569, 25, 0, 0}}, {28, {1158, 504, 26, 76}}, {4, {72, 178, 40, 0}}, {33, {132, 630, 0, 0}}}},
        // Recording mode 1, the main window at (0, 0): the board is recorded.
        {"type 3, 1920 x 1040", 3, {1920, 1040}, {168, 80, 1220, 920},
         {{2, {168, 80, 1220, 920}}, {3, {1403, 80, 0, 0}}, {5, {1368, 920, 0, 0}}, {8, {1067, 80, 320, 180}},
          {9, {1147, 225, 240, 135}}, {11, {1565, 80, 280, 920}}, {29, {-2, 155, 0, 770}}, {41, {150, 940, 18, 50}},
          {6, {708, 1005, 0, 0}}, {4, {118, 90, 40, 920}}, {17, {578, 90, 1220, 920}}, {18, {569, 25, 0, 0}},
          {34, {799, 25, 0, 0}}, {35, {899, 25, 0, 0}}, {33, {168, 1003, 0, 0}}, {36, {1188, 1003, 0, 0}},
          {37, {1391, 946, 0, 0}}, {39, {1268, 1003, 0, 0}}, {40, {988, 1000, 0, 0}}, {38, {273, 1003, 0, 0}},
          {31, {390, 1003, 0, 0}}, {32, {168, 80, 1220, 920}}, {19, {168, 80, 100, 4}}, {20, {168, 80, 4, 100}},
          {21, {1287, 80, 100, 4}}, {22, {1383, 80, 4, 100}}, {23, {168, 995, 100, 4}}, {24, {168, 899, 4, 100}},
          {25, {1287, 995, 100, 4}}, {26, {1383, 899, 4, 100}}, {28, {1388, 850, 26, 76}}}},
        {"type 3, 1280 x 720", 3, {1280, 720}, {101, 110, 712, 539},
         {{2, {101, 110, 712, 539}}, {3, {828, 110, 0, 0}}, {5, {793, 600, 0, 0}}, {8, {492, 110, 320, 180}},
          {9, {572, 255, 240, 135}}, {11, {925, 80, 280, 600}}, {29, {-69, 185, 0, 389}}, {41, {83, 589, 18, 50}},
          {6, {387, 654, 0, 0}}, {4, {51, 120, 40, 539}}, {17, {257, 120, 712, 539}}, {18, {569, 25, 0, 0}},
          {34, {799, 25, 0, 0}}, {35, {899, 25, 0, 0}}, {33, {101, 652, 0, 0}}, {36, {613, 652, 0, 0}},
          {37, {816, 595, 0, 0}}, {39, {693, 652, 0, 0}}, {40, {413, 649, 0, 0}}, {38, {206, 652, 0, 0}},
          {31, {323, 652, 0, 0}}, {32, {101, 110, 712, 539}}, {19, {101, 110, 100, 4}}, {20, {101, 110, 4, 100}},
          {21, {712, 110, 100, 4}}, {22, {808, 110, 4, 100}}, {23, {101, 644, 100, 4}}, {24, {101, 548, 4, 100}},
          {25, {712, 644, 100, 4}}, {26, {808, 548, 4, 100}}, {28, {813, 499, 26, 76}}}},
    };
    return cases;
}

} // namespace

using Layouts = LayoutTest;

TEST_F(Layouts, EveryIdOfEachTypeGoesToItsPlace)
{
    for (const LayoutCase &c : layoutCases()) {
        SCOPED_TRACE(c.name);
        // Without this, ids of the previous case that the new class type does not list would still
        // be registered.
        forgetViews();
        addEvery(c.placements);
        PlaceholderView *unknown = add(42); // no layout knows it
        auto layout = layOut(c.classType, c.window);
        for (const Placed &p : c.placements)
            EXPECT_EQ(placed(p.id), p.rect) << "id " << p.id;
        EXPECT_TRUE(unknown->given.isEmpty());
        EXPECT_EQ(data->getRectScreenRecording(), c.recording);
        // Each view is placed once a relayout, frame pieces aside.
        for (const Placed &p : c.placements) {
            // Frame pieces are judged by their geometry, as in placed, so their count of given
            // rectangles says nothing here.
            if (!ModuleId::isFramePiece(p.id)) {
                // The count catches a layout that places a view twice and still ends at the right
                // rectangle.
                EXPECT_EQ(views.at(p.id)->given.size(), 1) << "id " << p.id;
            }
        }
    }
}

// The tiles are 16:9 in whole pixels: 126 * 16 / 9 is exactly 224, while 78 * 16 / 9 = 138.67 is
// stored as 138. No view is registered, so the sizes must not depend on one being there.
TEST_F(Layouts, TypeTwoStoresItsTileSizes)
{
    const struct
    {
        QSize window;
        QSizeF small, big;
    } cases[] = {{{1920, 1040}, {224, 126}, {336, 189}}, {{1280, 720}, {138, 78}, {208, 117}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.width());
        auto layout = layOut(GlobalEnum::ClassTypeOVS, c.window);
        EXPECT_EQ(data->getSmallVideoSize(), c.small);
        EXPECT_EQ(data->getBigVideoSize(), c.big);
    }
}

TEST_F(Layouts, OnlyTheViewAddedLastUnderAnIdIsPlaced)
{
    PlaceholderView *first = add(ModuleId::Chat);
    // Moving the owner out keeps the first view alive when the second is stored under the same id;
    // otherwise first would dangle by the time it is checked.
    auto earlier = std::move(views[ModuleId::Chat]);
    PlaceholderView *last = add(ModuleId::Chat);
    auto layout = layOut(GlobalEnum::ClassTypeOVN, {1920, 1040});
    EXPECT_TRUE(first->given.isEmpty());
    EXPECT_EQ(last->given, QList<QRect>{QRect(1565, 300, 280, 710)});
}

TEST_F(Layouts, TheOpenClassRecordsByItsMode)
{
    QWidget mainWindow;
    // The window is not shown; its position is what counts. It shifts the board from (168, 80) to
    // (168 + 30, 80 + 40) = (198, 120).
    mainWindow.move(30, 40);
    const QRect earlier(5, 6, 7, 8);
    const struct
    {
        const char *name;
        int mode;
        QWidget *window;
        // The rectangle for RecordingFull on one screen is the layout's own, without the main
        // window's (30, 40).
        QRect recording;
    } cases[] = {
        {"board", GlobalEnum::RecordingWindow, nullptr, {168, 80, 1220, 920}},
        {"board of a moved window", GlobalEnum::RecordingWindow, &mainWindow, {198, 120, 1220, 920}},
        {"green screen", GlobalEnum::RecordingGreenScreen, &mainWindow, {198, 120, 1220, 920}},
        {"second screen on one screen", GlobalEnum::RecordingFull, &mainWindow, {0, 0, 1920, 1040}},
        {"not chosen: kept", GlobalEnum::RecordingNotChosen, &mainWindow, earlier},
    };
    // With a second screen RecordingFull records that screen instead of the window, so the whole
    // test is skipped there; TwoScreenLayouts covers that display.
    if (QGuiApplication::screens().size() != 1)
        GTEST_SKIP() << "for a display of one screen";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so the "kept" case is compared with a value it set itself
        // and not with the result of the case before.
        data->setRectScreenRecording(earlier);
        data->setClassRecordingMode(GlobalEnum::ClassRecordingMode(c.mode));
        data->m_pTopWidget = c.window;
        auto layout = layOut(GlobalEnum::ClassTypeOpen, {1920, 1040});
        EXPECT_EQ(data->getRectScreenRecording(), c.recording);
    }
}

TEST_F(Layouts, WithoutARecordingModeTheCameraWindowsStayAndTheFrameKeepsTheOldRectangle)
{
    data->setRectScreenRecording(QRect(10, 20, 300, 200));
    data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    PlaceholderView *teacher = add(ModuleId::TeacherCamera, PlaceholderView::Placement::Follow);
    PlaceholderView *student = add(ModuleId::CoStreamingStudent, PlaceholderView::Placement::Follow);
    // With a mode chosen this view gets the recording rectangle; here it must get nothing,
    // although an old rectangle is still stored.
    PlaceholderView *secondCamera = add(ModuleId::SecondCameraView);
    add(ModuleId::FrameFirst + 6); // 25, the bottom-right horizontal piece
    auto layout = layOut(GlobalEnum::ClassTypeOpen, {1920, 1040});
    EXPECT_TRUE(teacher->given.isEmpty());
    EXPECT_TRUE(student->given.isEmpty());
    EXPECT_TRUE(secondCamera->given.isEmpty());
    EXPECT_EQ(teacher->pos(), QPoint(0, 0));
    // QRect edges are inclusive: the old rectangle ends at 10 + 300 - 1 = 309 and 20 + 200 - 1 =
    // 219, so a piece of 100 x 4 starts at 309 - 100 = 209 and 219 - 4 = 215.
    EXPECT_EQ(placed(25), QRect(209, 215, 100, 4));
}

TEST_F(Layouts, TheTeacherCameraKeepsAPlaceItWasMovedTo)
{
    // Follow matters here: the view has to take the geometry it is given, because the later passes
    // decide by where it stands.
    PlaceholderView *teacher = add(ModuleId::TeacherCamera, PlaceholderView::Placement::Follow);
    PlaceholderView *student = add(ModuleId::CoStreamingStudent, PlaceholderView::Placement::Follow);
    auto layout = layOut(GlobalEnum::ClassTypeOpen, {1920, 1040});
    EXPECT_EQ(teacher->geometry(), QRect(1067, 80, 320, 180));

    layout->relayout(); // placed: it no longer stands at (0, 0)
    EXPECT_EQ(teacher->given.size(), 1);
    teacher->move(500, 400); // the teacher drags it
    // This is the third pass, counting the one inside layOut. The teacher's view still has one
    // rectangle, while the student's has three.
    layout->relayout();
    EXPECT_EQ(teacher->given.size(), 1);
    EXPECT_EQ(teacher->pos(), QPoint(500, 400));
    // The student's window is placed every time.
    EXPECT_EQ(student->given.size(), 3);
}

// The arithmetic alone, for what a screen cannot show.
TEST(LayoutRules, CoursewareArea)
{
    // The expected sizes are 4u + 20 by 3u + 20, where u is the smaller of the unit that fits the
    // width (u4) and the one that fits the height (u3): 300 gives 1220 x 920, 173 gives 712 x 539
    // and 3 gives 32 x 29. The corner mode matters just while u3 is below u4, where left 167.5
    // becomes 167 or 168.
    const struct
    {
        QSize window;
        Corner corner;
        QRect area;
    } cases[] = {
        {{1920, 1040}, Corner::Truncate, {167, 80, 1220, 920}},      // u3 300 < u4 333: left 167.5
        {{1920, 1040}, Corner::RoundWhenWide, {168, 80, 1220, 920}}, // rounded in type 3
        {{1786, 1040}, Corner::Truncate, {100, 80, 1220, 920}},      // u4 = u3 = 300: left 100.5
        {{1786, 1040}, Corner::RoundWhenWide, {100, 80, 1220, 920}}, // equal units: truncated in type 3 too
        {{1280, 720}, Corner::RoundWhenWide, {101, 110, 712, 539}},  // u4 173 < u3 193: top 110.5 truncated
        {{600, 400}, Corner::Truncate, {101, 205, 32, 29}},          // hardly any room: u 3
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.width());
        EXPECT_EQ(coursewareRect(c.window.width(), c.window.height(), c.corner), c.area);
    }
}

TEST(LayoutRules, TypeTwoUnitShrinksInStepsOfThreeUntilTheBoardFits)
{
    // A small tile is 3u high, and the strip is as wide as seven of them plus 30. At u 42 the tile
    // is 224 x 126, the strip 7 * 224 + 30 = 1598, and centred in 1920 it starts at (1920 - 1598)
    // / 2 = 161.
    const struct
    {
        QSize window;
        QSizeF small, big, board, strip;
        QPoint stripPos, boardPos;
        QPointF toolBar;
    } cases[] = {
        // u 45 gives a board 1759.5 wide for 1745: one step, to 42.
        {{1920, 1040}, {224, 126}, {336, 189}, {1662, 734}, {1598, 131}, {161, 80}, {129, 216}, {1860, 216}},
        {{1280, 720}, {138, 78}, {208, 117}, {1036, 462}, {996, 83}, {142, 80}, {122, 168}, {1220, 168}},
        // A narrow window: from 45 down to 21 in eight steps.
        {{1000, 1040}, {112, 63}, {168, 94}, {841, 377}, {814, 68}, {93, 80}, {79, 153}, {940, 153}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.width());
        const StripAndBoard out = stripAndBoard(QRect(QPoint(0, 0), c.window));
        EXPECT_EQ(out.smallVideo, c.small);
        EXPECT_EQ(out.bigVideo, c.big);
        EXPECT_EQ(out.board, c.board);
        EXPECT_EQ(out.strip, c.strip);
        EXPECT_EQ(out.stripPos, c.stripPos);
        // The board lies 5 below the strip, 80 + 131 + 5 = 216, and the tool bar starts at the
        // same height, 60 in from the window's right edge: 1920 - 60 = 1860.
        EXPECT_EQ(out.boardPos, c.boardPos);
        EXPECT_EQ(out.toolBar, c.toolBar);
    }
}

TEST(LayoutRules, OpenClassRecordingRectangle)
{
    const QRect window(0, 0, 1920, 1040);
    const QRect board(168, 80, 1220, 920);
    // Unlike the other rectangles here, so a kept value cannot be mistaken for a computed one.
    const QRect earlier(1, 2, 3, 4);
    const QList<QRect> one{{0, 0, 1920, 1080}};
    // Three screens tell "the one after the primary" from "the last one"; with two, both choices
    // would give the same result.
    const QList<QRect> three{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {3200, 0, 1024, 768}};
    const struct
    {
        const char *name;
        // A plain int, so that a number outside the known modes, 7, can be passed as well.
        int mode;
        QList<QRect> screens;
        // The main window's position, which is added to the board alone: 168 + 1920 = 2088. The
        // screen and window rectangles are taken as they are.
        QPoint pos;
        QRect recording;
    } cases[] = {
        {"second screen, one screen: the window", 2, one, {}, window},
        {"second screen, three screens: the first after the primary", 2, three, {}, three.at(1)},
        {"board", 1, three, {}, board},
        {"board of a moved window", 1, one, {1920, 0}, {2088, 80, 1220, 920}},
        {"green screen", 3, one, {10, 20}, {178, 100, 1220, 920}},
        {"not chosen", 0, three, {}, earlier},
        {"unknown mode", 7, one, {}, earlier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openRecordingRect(c.mode, window, c.screens, c.pos, board, earlier), c.recording);
    }
}

TEST(LayoutRules, OpenClassCameraWindows)
{
    const QRect recording(168, 80, 1220, 920); // right edge 1387
    // The inclusive corner of a screen 1920 wide. A partner's camera keeps 10 from both edges:
    // 1919 - 10 - 320 = 1589, and 0 + 10 = 10 from the top.
    const QPoint topRight(1919, 0);
    const QSize size(320, 180);
    const struct
    {
        const char *name;
        int mode;
        bool partner;
        // Added to the top edge in both placements: 80 + 190 = 270 beside the board and 10 + 190 =
        // 200 in the screen corner. The x does not change.
        int below;
        // No value means the camera window is to be left where it is, which the layout test
        // without a recording mode checks from the other side.
        std::optional<QRect> rect;
    } cases[] = {
        {"board", 1, false, 0, QRect(1067, 80, 320, 180)},
        {"green screen", 3, false, 0, QRect(1067, 80, 320, 180)},
        {"second screen alone", 2, false, 0, QRect(1067, 80, 320, 180)},
        {"second screen with a partner", 2, true, 0, QRect(1589, 10, 320, 180)},
        {"student below, board", 1, false, 190, QRect(1067, 270, 320, 180)},
        {"student below, partner", 2, true, 190, QRect(1589, 200, 320, 180)},
        {"a partner counts only in mode 2", 1, true, 0, QRect(1067, 80, 320, 180)},
        {"not chosen", 0, false, 0, std::nullopt},
        {"not chosen with a partner", 0, true, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openCameraRect(c.mode, c.partner, recording, topRight, size, c.below), c.rect);
    }
}

// On a display of two screens with the recording partner switched on (a ctest run of its own).
class TwoScreenLayouts : public LayoutTest
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but GoogleTest still calls TearDown,
        // so the base's TearDown has to work without its SetUp having run.
        if (QGuiApplication::screens().size() < 2)
            GTEST_SKIP() << "needs a display of two screens";
        // The base chooses RecordingWindow, so it must run before RecordingFull is set below, or
        // it would undo that choice.
        LayoutTest::SetUp();
        // Read once per process, by the first question that gets past the screens.
        QSettings *ini = CoreKit::Instance()->globalSettings();
        ini->setValue(QStringLiteral("/recoder/enable"), 1);
        ini->setValue(QStringLiteral("/recoder/recoder-partner"), 1);
        // Writes both values to storage at once, so a reader with a QSettings object of its own
        // finds them too.
        ini->sync();
        data->setClassRecordingMode(GlobalEnum::RecordingFull);
    }
};

TEST_F(TwoScreenLayouts, TheSecondScreenIsRecordedAndTheCamerasGoToTheFirstScreensCorner)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The expected rectangles come from the real screens, so the test does not depend on one
    // resolution.
    const QRect second = screens.at(1)->geometry();
    const QPoint corner = screens.at(0)->geometry().topRight();
    add(ModuleId::TeacherCamera);
    add(ModuleId::CoStreamingStudent);
    add(ModuleId::SecondCameraView);
    add(ModuleId::FrameFirst);
    auto layout = layOut(GlobalEnum::ClassTypeOpen, {1280, 760});
    EXPECT_EQ(data->getRectScreenRecording(), second);
    EXPECT_EQ(placed(ModuleId::TeacherCamera), QRect(corner.x() - 330, corner.y() + 10, 320, 180));
    // The student's window sits below the teacher's place with its own width: x is 10 + 240 = 250
    // left of the corner, and y is 10 + 135 + 10 = 155 below it.
    EXPECT_EQ(placed(ModuleId::CoStreamingStudent), QRect(corner.x() - 250, corner.y() + 155, 240, 135));
    EXPECT_EQ(placed(ModuleId::SecondCameraView), second);
    EXPECT_EQ(placed(ModuleId::FrameFirst), QRect(second.topLeft(), QSize(100, 4)));
}
