// The main window: its frame and chrome, the module-view table (several views an id, removal by
// id and by record, the open class's floating camera, the relayout flag, the frame pieces), the
// background that follows the window rectangle, the landing panels and the teacher's keys.
#include "basemainwindow.h"
#include "mainwindowstate.h"
#include "placeholderview.h"

#include <app/moduleids.h>

#include <common/background.h>
#include <common/crecordingframe_horizontal.h>
#include <common/screens.h>
#include <common/windowoperation.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <mirrow/mirrow.h>

#include <testsupport/qtprinters.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Placement = PlaceholderView::Placement;

// Fixture that gives each test a new window over shared global state: the DataSingleton values,
// the module-view table and the join record. Tests create views with view(), hand them over with
// add(), and read back the table, the widget tree and the rectangles a view was given. The fixture
// owns the views even while they are children of the window.
class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is global and outlives a window, so it must start empty whatever ran before.
        mainwindowstate::moduleViews().clear();
        data->setClassType(GlobalEnum::ClassTypeOVN);
        data->setClassRecordingMode(GlobalEnum::RecordingWindow);
        // Sets where the class title belongs; the placement test expects the title view at this
        // rectangle's corner, (260, 0).
        data->setClassTitleRect(QRect(260, 0, 300, 60));
        window = std::make_unique<BaseMainWindow>();
    }
    void TearDown() override
    {
        // A destroyed child leaves its parent's list. In the other order the window would delete
        // the views first and the unique pointers would delete them again.
        views.clear(); // before the window, whose children they may be
        window.reset();
        mainwindowstate::moduleViews().clear();
        data->m_pTopWidget = nullptr;
        // The key test changes the user type in this shared record, so it is put back for the
        // tests that follow.
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 0;
    }

    PlaceholderView *view(int id, Placement placement = Placement::Record, QSize size = QSize(120, 60))
    {
        // The vector holds pointers, so the returned view stays at its address when later calls
        // make the vector grow.
        views.push_back(std::make_unique<PlaceholderView>(id, QString(), size, placement));
        return views.back().get();
    }
    void add(PlaceholderView *v, bool relayout = true)
    {
        // The record lives only for this call; the view itself is what addModuleView() returns.
        ModuleViewInfo info(v, v->moduleId(), relayout);
        EXPECT_EQ(window->addModuleView(&info), v);
    }
    // Views under one id come back with the latest added first, which is the order the expected
    // lists use.
    QList<kxmoduleview::IModuleView *> table(int id) const { return mainwindowstate::moduleViews().values(id); }
    WindowOperation *strip() const { return window->findChild<WindowOperation *>(); }

    DataSingleton *data = DataSingleton::Instance();
    std::unique_ptr<BaseMainWindow> window;
    // Declared after window, so the views are destroyed before it even without TearDown().
    std::vector<std::unique_ptr<PlaceholderView>> views;
};

} // namespace

TEST_F(MainWindow, AFramelessWindowOverThePrimaryScreensAvailableArea)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->geometry(), available);
    EXPECT_EQ(mainwindowstate::width(), available.width());
    EXPECT_EQ(mainwindowstate::height(), available.height());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("tavora_client_title"));
    ASSERT_NE(strip(), nullptr);
    // The window enters its own button strip in the table when it is built, before a test adds
    // anything.
    EXPECT_EQ(table(ModuleId::WindowButtons), (QList<kxmoduleview::IModuleView *>{strip()}));

    QSignalSpy closed(window.get(), &BaseMainWindow::doClose);
    QSignalSpy setting(window.get(), &BaseMainWindow::doSetting);
    // The strip's signals are emitted directly, to check that the window passes each on once as
    // its own.
    emit strip()->doClose();
    emit strip()->doSetting();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(setting.count(), 1);
    window->show();
    // Despite its name, this signal makes the window minimize.
    emit strip()->doResize();
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
}

TEST_F(MainWindow, TheStripKeepsToTheTopRightCornerWhateverItsWidth)
{
    window->setWindowRect(QRect(0, 0, 1600, 900));
    // Going from shown to hidden and back makes the strip both shrink and grow, and its right edge
    // must stay 5 pixels from the window's edge each time.
    for (const bool shown : {true, false, true}) {
        window->showSettingButton(shown);
        EXPECT_EQ(strip()->pos(), QPoint(1600 - strip()->width() - 5, 5)) << shown;
    }
    const int wide = strip()->width();
    window->showSettingButton(false);
    EXPECT_LT(strip()->width(), wide);
}

// Shows which view a layout uses when an id has several: the latest. The first view gets one
// rectangle when it is added and none after the second arrives, while the second gets one on its
// add and another from placeFixedViews().
TEST_F(MainWindow, TwoViewsUnderOneIdStayBothThoughOnlyTheLastIsPlacedAndBothGo)
{
    window->setClassType(GlobalEnum::ClassTypeOVN);
    PlaceholderView *first = view(ModuleId::Chat);
    PlaceholderView *second = view(ModuleId::Chat);
    add(first);
    add(second);
    EXPECT_EQ(table(ModuleId::Chat), (QList<kxmoduleview::IModuleView *>{second, first}));
    EXPECT_EQ(first->parentWidget(), window.get());
    EXPECT_EQ(first->given.size(), 1); // placed while it was the last one
    EXPECT_EQ(second->given.size(), 1);
    window->placeFixedViews();
    EXPECT_EQ(first->given.size(), 1);
    EXPECT_EQ(second->given.size(), 2);

    // Removal by id takes out both views, though only one was being placed. They are hidden and
    // lose their parent but are not deleted.
    window->removeModuleViews(ModuleId::Chat);
    EXPECT_TRUE(table(ModuleId::Chat).isEmpty());
    for (PlaceholderView *v : {first, second}) {
        EXPECT_TRUE(v->isHidden());
        EXPECT_EQ(v->parentWidget(), nullptr);
    }
}

// A record removes a view only if its view and id together match an entry. The view "taken" is in
// the table under PageBar, so a record naming it under Chat must leave it visible and parented.
TEST_F(MainWindow, RemovingOneRecordTakesOutThatViewOnly)
{
    PlaceholderView *kept = view(ModuleId::PageBar);
    PlaceholderView *taken = view(ModuleId::PageBar);
    add(kept);
    add(taken);
    window->show();

    ModuleViewInfo notHeld(taken, ModuleId::Chat); // a pair the table does not hold
    window->removeModuleView(&notHeld);
    EXPECT_EQ(taken->parentWidget(), window.get());
    EXPECT_TRUE(taken->isVisible());

    ModuleViewInfo record(taken, ModuleId::PageBar);
    window->removeModuleView(&record);
    // The other view under the same id stays in the table, unlike with removal by id.
    EXPECT_EQ(table(ModuleId::PageBar), (QList<kxmoduleview::IModuleView *>{kept}));
    EXPECT_EQ(taken->parentWidget(), nullptr);
    EXPECT_TRUE(taken->isHidden());
    EXPECT_TRUE(kept->isVisible());

    window->removeModuleViews(ModuleId::Courseware); // nothing under it: nothing happens
    EXPECT_TRUE(kept->isVisible());

    // A feature that has no view to take back sends a null one: nothing changes.
    ModuleViewInfo none(nullptr, ModuleId::PageBar);
    window->removeModuleView(&none);
    EXPECT_EQ(table(ModuleId::PageBar), (QList<kxmoduleview::IModuleView *>{kept}));
    EXPECT_TRUE(kept->isVisible());
}

// An added view normally becomes a child of the window. The teacher's camera in an open class gets
// no parent and so floats as a window of its own, yet it is shown like the others.
TEST_F(MainWindow, TheOpenClassTeacherCameraIsAWindowOfItsOwn)
{
    const struct
    {
        GlobalEnum::ClassType type;
        bool ownWindow;
    } cases[] = {{GlobalEnum::ClassTypeOVN, false}, {GlobalEnum::ClassTypeOVS, false}, {GlobalEnum::ClassTypeOpen, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        // Only the singleton's class type changes here, so the choice of parent follows that value
        // at the time of the add.
        data->setClassType(c.type);
        PlaceholderView *camera = view(ModuleId::TeacherCamera);
        add(camera, false);
        EXPECT_EQ(camera->parentWidget(), c.ownWindow ? nullptr : window.get());
        EXPECT_EQ(camera->isWindow(), c.ownWindow);
        EXPECT_FALSE(camera->isHidden());
        // Empties the id again, so the next class type starts without a camera.
        window->removeModuleViews(ModuleId::TeacherCamera);
    }
}

// The flag belongs to the add, not to the view: the board added without it gets no rectangle, but
// the next add with the flag lays out both views. One entry in each list shows that each was
// placed once.
TEST_F(MainWindow, WithoutTheRelayoutFlagAViewIsShownButNothingIsPlaced)
{
    window->setWindowRect(QRect(0, 0, 1920, 1040));
    window->setClassType(GlobalEnum::ClassTypeOVN);
    window->show();
    PlaceholderView *board = view(ModuleId::Courseware);
    PlaceholderView *chat = view(ModuleId::Chat);
    add(board, false);
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(board->given.isEmpty());
    add(chat, true);
    EXPECT_EQ(board->given, QList<QRect>{QRect(167, 80, 1220, 920)});
    EXPECT_EQ(chat->given, QList<QRect>{QRect(1565, 300, 280, 710)});
}

// Frame pieces differ from other views on removal: they are hidden and leave the table but keep
// the window as parent. The window therefore deletes them at its end unless their owner does so
// before.
TEST_F(MainWindow, FramePiecesStayChildrenWhileHidden)
{
    data->setClassType(GlobalEnum::ClassTypeOpen);
    window->setClassType(GlobalEnum::ClassTypeOpen);
    window->show();
    // Made without a parent and not held by the fixture, since the window is to delete it; the
    // guard turns null when that happens.
    auto *piece = new CRecordingFrame_Horizontal(nullptr);
    QPointer<CRecordingFrame_Horizontal> guard(piece);
    ModuleViewInfo info(piece, ModuleId::FrameFirst);
    window->addModuleView(&info);
    EXPECT_EQ(piece->parentWidget(), window.get());
    EXPECT_FALSE(piece->isWindow()); // the window type went with the new parent
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(piece->geometry().size(), QSize(100, 4));

    window->removeModuleViews(ModuleId::FrameFirst);
    EXPECT_TRUE(piece->isHidden());
    EXPECT_EQ(piece->parentWidget(), window.get());
    EXPECT_TRUE(table(ModuleId::FrameFirst).isEmpty());
    window.reset(); // the owner's part is done by the window's end here
    EXPECT_TRUE(guard.isNull());
}

TEST_F(MainWindow, TheBackgroundIsReplacedWithTheWindowRectangle)
{
    QPointer<Background> before = window->findChild<Background *>();
    ASSERT_FALSE(before.isNull());
    window->setWindowRect(QRect(40, 30, 1280, 720));
    // The old background must be gone by the time setWindowRect() returns, not at some later turn
    // of the event loop.
    EXPECT_TRUE(before.isNull());
    const QList<Background *> grounds = window->findChildren<Background *>();
    ASSERT_EQ(grounds.size(), 1);
    // In window coordinates, so the window's own offset of (40, 30) does not appear. The top 58
    // pixels stay free, which leaves a height of 662.
    EXPECT_EQ(grounds.first()->geometry(), QRect(0, 58, 1280, 720 - 58));
    EXPECT_EQ(window->geometry(), QRect(40, 30, 1280, 720));
    EXPECT_EQ(mainwindowstate::width(), 1280);
    EXPECT_EQ(mainwindowstate::height(), 720);
}

TEST_F(MainWindow, TheWindowPlacesItsOwnViewsAndTheLandingPanels)
{
    window->setWindowRect(QRect(0, 0, 1600, 900));
    PlaceholderView *title = view(ModuleId::ClassTitle, Placement::Move, QSize(300, 60));
    PlaceholderView *icon = view(ModuleId::UserIcon, Placement::Move, QSize(60, 60));
    PlaceholderView *personal = view(ModuleId::PersonalPanel, Placement::Follow);
    PlaceholderView *schedule = view(ModuleId::SchedulePage, Placement::Follow);
    PlaceholderView *unknown = view(42, Placement::Follow);
    // Moved by hand first, so that a view under an id without a place can be seen to stay where it
    // was.
    unknown->move(700, 500);
    for (PlaceholderView *v : {title, icon, personal, schedule, unknown})
        add(v);
    EXPECT_EQ(title->pos(), QPoint(260, 0));
    EXPECT_EQ(icon->pos(), QPoint(10, 3));
    // The two panels share top and height and end at 80 + 790 = 870, 30 above the window's bottom.
    // The first ends at x = 295, and the schedule starts 15 pixels further on, at 310.
    EXPECT_EQ(personal->geometry(), QRect(100, 80, 195, 790));
    EXPECT_EQ(schedule->geometry(), QRect(310, 80, 1215, 790));
    EXPECT_EQ(strip()->pos(), QPoint(1600 - strip()->width() - 5, 5));
    EXPECT_TRUE(unknown->given.isEmpty());
    EXPECT_EQ(unknown->pos(), QPoint(700, 500));
    // The title, the strip and the icon lie under everything else.
    const QObjectList children = window->children();
    // Sibling widgets are stacked in the order of the child list, so a lower index means lying
    // further below.
    EXPECT_LT(children.indexOf(title), children.indexOf(window->findChild<Background *>()));
    EXPECT_LT(children.indexOf(icon), children.indexOf(personal));

    window->setClassType(7); // no layout for it: only the window's own views are placed
    PlaceholderView *board = view(ModuleId::Courseware);
    add(board);
    EXPECT_TRUE(board->given.isEmpty());
    // Its own add, then those of the schedule, the unknown view and the board make 4. The last one
    // counts although class type 7 has no layout, so the window's own placing does not depend on
    // the class type.
    EXPECT_EQ(personal->given.size(), 4); // once an add from its own on
}

TEST_F(MainWindow, AViewThatIsNoWidgetIsKeptAndPlacedOnly)
{
    // A view that places widgets of its own: the window neither shows nor adopts it.
    struct Placer : kxmoduleview::IModuleView
    {
        // Keeps each rectangle in turn, so the test can check both the values and how often the
        // window placed it.
        void setViewGeometry(int x, int y, int width, int height) override { given.append(QRect(x, y, width, height)); }
        QList<QRect> given;
    } placer;
    window->setWindowRect(QRect(0, 0, 1920, 1040));
    window->setClassType(GlobalEnum::ClassTypeOVN);
    // Counted before the add; the same count afterwards shows that the window took on no child for
    // this view.
    const int children = window->children().size();
    ModuleViewInfo info(&placer, ModuleId::Chat);
    EXPECT_EQ(window->addModuleView(&info), &placer);
    EXPECT_EQ(table(ModuleId::Chat), (QList<kxmoduleview::IModuleView *>{&placer}));
    EXPECT_EQ(window->children().size(), children);
    EXPECT_EQ(placer.given, QList<QRect>{QRect(1565, 300, 280, 710)});
    // Removal must also cope with a view that is no widget. It also takes the pointer out of the
    // table before placer, a local, goes out of scope.
    window->removeModuleViews(ModuleId::Chat);
    EXPECT_TRUE(table(ModuleId::Chat).isEmpty());
}

TEST_F(MainWindow, ForgettingEveryViewLeavesThemAsTheyAre)
{
    window->show();
    PlaceholderView *board = view(ModuleId::Courseware);
    add(board);
    // Unlike removeModuleViews(), this empties the table without hiding the views or taking them
    // from the window.
    window->clearModuleViews();
    EXPECT_TRUE(mainwindowstate::moduleViews().isEmpty());
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->parentWidget(), window.get());
}

// User type 3 is the one whose keys work: F2 and F4 send the same signal with true and false, and
// F3 sends the phonetic one. The F5 row shows that other keys stay silent for that type too, and
// the remaining rows that types 0 to 2 get nothing.
TEST_F(MainWindow, FunctionKeysAreTheTeachersOnly)
{
    const struct
    {
        int userType;
        Qt::Key key;
        const char *signal; // null: none
        bool flag;
    } cases[] = {
        {3, Qt::Key_F2, "shot", true},     {3, Qt::Key_F4, "shot", false},     {3, Qt::Key_F3, "phonetic", false},
        {3, Qt::Key_F5, nullptr, false},   {2, Qt::Key_F2, nullptr, false},    {2, Qt::Key_F3, nullptr, false},
        {1, Qt::Key_F4, nullptr, false},   {0, Qt::Key_F2, nullptr, false},
    };
    window->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "user type " << c.userType << ", key " << c.key);
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = c.userType;
        // New spies for each row, so the counts start at 0.
        QSignalSpy shots(window.get(), &BaseMainWindow::doScreenShot);
        QSignalSpy phonetic(window.get(), &BaseMainWindow::doShowOpenPhoneticQues);
        QTest::keyClick(window.get(), c.key);
        const QString signal = QString::fromLatin1(c.signal ? c.signal : "");
        EXPECT_EQ(shots.count(), signal == QLatin1String("shot") ? 1 : 0);
        EXPECT_EQ(phonetic.count(), signal == QLatin1String("phonetic") ? 1 : 0);
        // The flag can be read only if a signal was caught; without one, first() would have no
        // element to give.
        if (shots.count() == 1) {
            EXPECT_EQ(shots.first().at(0).toBool(), c.flag);
        }
    }
}

TEST_F(MainWindow, TheScreenHelpersPlaceItAsAnyMainWindow)
{
    // The screen helper is given no window, only a screen index; it finds the window through this
    // pointer.
    data->m_pTopWidget = window.get();
    // Starts from another rectangle, so the final geometry must come from the helper.
    window->setWindowRect(QRect(0, 0, 800, 600));
    corekit::placeMainWindowOnScreen(0);
    const QRect available = QGuiApplication::screens().at(0)->availableGeometry();
    EXPECT_EQ(window->geometry(), available);
    // The stored width has to follow as well: the helper's move must go through the window's own
    // bookkeeping and not just change the widget's geometry.
    EXPECT_EQ(mainwindowstate::width(), available.width());
}
