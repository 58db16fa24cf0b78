// The video strip's geometry and lists with real six-seat tiles in a window standing in for the
// main window: the strip layout, the dragged tile a teacher holds, the overlap thresholds,
// insertion and the drop preview, seat ids and lookups, the server's window order, the stood-out
// list, scores, and positions in ten-thousandths of the courseware both ways.
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the window, with the held buttons
#include "ovsixvideoview.h"
#include "videolistcomponent.h"

#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>

#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QSize kSmall(100, 75);
const QSize kBig(320, 240);
const QRect kStrip(0, 10, 700, 80);
const QRect kPpt(100, 200, 1000, 500);

} // namespace

class StripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataSingleton *data = DataSingleton::Instance();
        data->setSmallVideoSize(kSmall);
        data->setBigVideoSize(kBig);
        data->setPptPosition(kPpt.topLeft());
        data->setPptSize(kPpt.size());
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 3;
        window = std::make_unique<widgetprobe::Window>(QSize(1200, 800));
        data->m_pTopWidget = window.get();
        strip = std::make_unique<VideoListComponent>();
        strip->setViewGeometry(kStrip.x(), kStrip.y(), kStrip.width(), kStrip.height());
    }
    void TearDown() override
    {
        strip.reset();
        window.reset(); // the tiles with it
        DataSingleton::Instance()->m_pTopWidget = nullptr;
        DataSingleton::Instance()->setPptSize(QSize());
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 0;
    }

    // A tile on a client of the given user type (a student's client cannot drag).
    OVSixVideoView *tile(const char *userId, const char *windowId, int clientUserType = 3)
    {
        auto *view = new OVSixVideoView(kSmall, 1, QStringLiteral("Student %1").arg(userId), QString::fromLatin1(userId),
                                        QString::fromLatin1(windowId), 1, nullptr, QString::fromLatin1(userId).toUInt());
        view->setLocalUserType(clientUserType);
        return view;
    }
    QList<OVSixVideoView *> addThree()
    {
        QList<OVSixVideoView *> tiles{tile("2001", "1"), tile("2002", "2"), tile("2003", "3")};
        for (OVSixVideoView *t : tiles)
            strip->addTile(t, false);
        return tiles;
    }
    static QList<int> xs(const QList<OVSixVideoView *> &tiles)
    {
        QList<int> out;
        for (OVSixVideoView *t : tiles)
            out << t->x();
        return out;
    }
    static QStringList windowIds(const QVector<RtcRoomWindowInfo> &list)
    {
        QStringList out;
        for (const RtcRoomWindowInfo &info : list)
            out << info.window_id + ":" + info.user_id;
        return out;
    }

    std::unique_ptr<widgetprobe::Window> window;
    std::unique_ptr<VideoListComponent> strip;
};

TEST_F(StripTest, LayoutCentresTheRow)
{
    OVSixVideoView *one = tile("2001", "1");
    strip->addTile(one, false);
    EXPECT_EQ(one->parentWidget(), window.get());
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(one->pos(), QPoint(300, 10));
    // Three tiles of width 100 in a strip of width 700: start (700 - 10 - 300) / 2 = 195.
    strip->addTile(tile("2002", "2"), false);
    strip->addTile(tile("2003", "3"), false);
    QList<OVSixVideoView *> tiles;
    for (QWidget *w : strip->stripList())
        tiles << qobject_cast<OVSixVideoView *>(w);
    EXPECT_EQ(xs(tiles), (QList<int>{195, 300, 405}));
    // Added twice, a tile stands once; a plain widget is refused.
    strip->addTile(one, false);
    auto *plain = new QWidget(window.get());
    strip->addTile(plain, false);
    EXPECT_EQ(strip->stripList().size(), 3);
    // The module view's rectangle moves the row.
    strip->setViewGeometry(100, 40, 700, 80);
    EXPECT_EQ(xs(tiles), (QList<int>{295, 400, 505}));
    EXPECT_EQ(tiles.first()->y(), 40);
}

TEST_F(StripTest, TeachersDraggedTileStaysUnderTheMouse)
{
    const struct
    {
        int userType; // of the signed-in user
        bool kept;
    } cases[] = {{3, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userType);
        strip->clearLists();
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = c.userType;
        const QList<OVSixVideoView *> tiles = addThree();
        OVSixVideoView *held = tiles.at(1);
        // Pressed and moved a little within the strip; the button stays down.
        const QPoint at = held->mapTo(window.get(), QPoint(50, 30));
        QTest::mouseMove(window.get(), at);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        QTest::mouseMove(window.get(), at + QPoint(7, 4));
        QTest::mouseMove(window.get(), at + QPoint(14, 8));
        ASSERT_TRUE(held->isMoving());
        const QPoint underMouse = held->pos();
        ASSERT_NE(underMouse, QPoint(300, 10));
        strip->setViewGeometry(kStrip.x(), kStrip.y(), kStrip.width(), kStrip.height());
        EXPECT_EQ(held->pos(), c.kept ? underMouse : QPoint(300, 10));
        EXPECT_EQ(tiles.first()->pos(), QPoint(195, 10));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at + QPoint(14, 8));
    }
}

TEST_F(StripTest, OverlapThresholds)
{
    // The strip is (0, 10) to (699, 89).
    const struct
    {
        const char *what;
        QRect rect;
        bool big;
        bool expected;
    } cases[] = {
        {"small, just below the strip: left it", QRect(0, 90, 100, 75), false, true},
        {"small, one row inside: still in", QRect(0, 89, 100, 75), false, false},
        {"small, a share just below 0.0001: left", QRect(0, 89, 1, 10001), false, true},
        {"small, a share of exactly 0.0001: in", QRect(0, 89, 1, 10000), false, false},
        {"small, inside", QRect(10, 10, 100, 75), false, false},
        {"big, exactly 1 % inside: not entered", QRect(0, 89, 100, 100), true, false},
        {"big, 2 % inside: entered", QRect(0, 88, 100, 100), true, true},
        {"big, far below", QRect(200, 400, 320, 240), true, false},
        {"no area, small", QRect(0, 500, 0, 0), false, false},
        {"no area, big", QRect(0, 20, 0, 30), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(strip->overlapsStrip(c.rect, c.big), c.expected);
    }
}

TEST_F(StripTest, InsertionByPosition)
{
    // The tiles' frame centres are at x 244, 349 and 454.
    const struct
    {
        const char *what;
        int x; // of the dropped rectangle, 100 wide: its centre is x + 49
        int index;
    } cases[] = {
        {"right of the last centre: the end", 406, 3},
        {"on the last centre: before the last", 405, 2},
        {"far left: the front", -300, 0},
        {"just right of the first centre", 196, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        strip->clearLists();
        addThree();
        OVSixVideoView *dropped = tile("2004", "4");
        strip->insertByPosition(QRect(c.x, 300, 100, 75), dropped);
        EXPECT_EQ(strip->stripList().indexOf(dropped), c.index);
        // Laid out again: the new tile takes its place in the row.
        EXPECT_EQ(dropped->pos(), QPoint(int(142.5f + 105 * c.index), 10));
        delete dropped;
    }
    // Into an empty strip, and a tile already in it stays where it is.
    strip->clearLists();
    OVSixVideoView *only = tile("2005", "5");
    strip->insertByPosition(QRect(900, 900, 100, 75), only);
    EXPECT_EQ(strip->stripList(), QList<QWidget *>{only});
    strip->insertByPosition(QRect(0, 0, 100, 75), only);
    EXPECT_EQ(strip->stripList(), QList<QWidget *>{only});
}

TEST_F(StripTest, DropPreviewGap)
{
    const struct
    {
        const char *what;
        int dragged; // index in the strip
        int x;       // where it is held
        int gap;
        QList<int> others; // the other tiles' x, in strip order
    } cases[] = {
        {"the first held right of the last", 0, 460, 2, {195, 300}},
        {"the first held just left of the last's centre", 0, 400, 1, {195, 405}},
        {"the last held left of the first", 2, 100, 0, {300, 405}},
        {"the last held just right of the first's centre", 2, 200, 1, {195, 405}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        strip->clearLists();
        QList<OVSixVideoView *> tiles = addThree();
        OVSixVideoView *held = tiles.takeAt(c.dragged);
        held->move(c.x, 10);
        const QList<QWidget *> before = strip->stripList();
        EXPECT_EQ(strip->showDropGap(held), c.gap);
        EXPECT_EQ(xs(tiles), c.others);
        EXPECT_EQ(held->pos(), QPoint(c.x, 10));
        EXPECT_EQ(strip->stripList(), before);
    }
}

TEST_F(StripTest, SeatIdsAndLookups)
{
    EXPECT_EQ(strip->freeWindowId(), "1");
    EXPECT_EQ(strip->firstUsedWindowId(), "");
    EXPECT_EQ(strip->findStandOutWindowId(), "");
    OVSixVideoView *teacher = tile("1001", "0");
    OVSixVideoView *a = tile("2001", "1");
    OVSixVideoView *b = tile("2002", "2");
    OVSixVideoView *d = tile("2004", "4");
    strip->addTile(teacher, false);
    strip->addTile(a, false);
    strip->addTile(b, true);
    strip->addTile(d, false);
    EXPECT_EQ(strip->freeWindowId(), "3");
    EXPECT_EQ(strip->firstUsedWindowId(), "1"); // the teacher's "0" is no seat
    EXPECT_EQ(strip->findStandOutWindowId(), "1");
    EXPECT_EQ(VideoListComponent::findTileByWindowId("4", strip->stripList()), d);
    EXPECT_EQ(VideoListComponent::findTileByWindowId("2", strip->stripList()), nullptr);
    EXPECT_EQ(VideoListComponent::findTileByUserId("2002", strip->standOutList()), b);
    EXPECT_EQ(VideoListComponent::findTileByUserId("2009", strip->stripList()), nullptr);
    EXPECT_EQ(windowIds(strip->allWindowList()), (QStringList{"2:2002", "0:1001", "1:2001", "4:2004"}));
    EXPECT_EQ(windowIds(strip->stripWindowList()), (QStringList{"0:1001", "1:2001", "4:2004"}));
    strip->addTile(tile("2003", "3"), false);
    strip->addTile(tile("2005", "5"), false);
    strip->addTile(tile("2006", "6"), false);
    EXPECT_EQ(strip->freeWindowId(), "");
    // Only the teacher in the strip: the stood-out list's seat.
    strip->clearLists();
    strip->addTile(b, true);
    strip->addTile(teacher, false);
    EXPECT_EQ(strip->firstUsedWindowId(), "");
    EXPECT_EQ(strip->findStandOutWindowId(), "0");
    strip->removeTile(teacher);
    EXPECT_EQ(strip->findStandOutWindowId(), "2");
}

TEST_F(StripTest, ServerWindowOrder)
{
    const QList<OVSixVideoView *> tiles = addThree();
    OVSixVideoView *out = tile("2004", "4");
    strip->addTile(out, true);
    const auto seat = [](const char *window, const char *user) {
        RtcRoomWindowInfo info;
        info.window_id = QString::fromLatin1(window);
        info.user_id = QString::fromLatin1(user);
        return info;
    };
    // The stood-out tile's id and an unknown one are ignored; the unnamed strip tile drops out
    // and stays where it is.
    strip->setWindowOrder({seat("3", "2003"), seat("4", "2004"), seat("1", "2001"), seat("9", "2009"), seat("3", "2003")});
    EXPECT_EQ(strip->stripList(), (QList<QWidget *>{tiles.at(2), tiles.at(0)}));
    EXPECT_EQ(tiles.at(2)->x(), 247);
    EXPECT_EQ(tiles.at(0)->x(), 352);
    EXPECT_EQ(tiles.at(1)->pos(), QPoint(300, 10));
    EXPECT_EQ(strip->standOutList(), QList<QWidget *>{out});
    strip->setWindowOrder({});
    EXPECT_TRUE(strip->stripList().isEmpty());
    EXPECT_EQ(strip->standOutList(), QList<QWidget *>{out});
    EXPECT_EQ(tiles.at(0)->pos(), QPoint(352, 10));
}

TEST_F(StripTest, StandOutMoveRecoverAndTheStoodOutList)
{
    const QList<OVSixVideoView *> tiles = addThree();
    RtcRoomStageOutWindowInfo info;
    info.window_id = QStringLiteral("2");
    info.user_id = QStringLiteral("2002");
    info.position = QPoint(5000, 5000);
    info.width = 999; // the local big size counts
    strip->standOutWindow(info);
    OVSixVideoView *out = tiles.at(1);
    EXPECT_EQ(out->tileSize(), kBig);
    // (5000, 5000) is the courseware's centre.
    EXPECT_EQ(out->pos(), QPoint(600, 450));
    EXPECT_EQ(strip->stripList(), (QList<QWidget *>{tiles.at(0), tiles.at(2)}));
    EXPECT_EQ(strip->standOutList(), QList<QWidget *>{out});
    // A teacher's stood-out tile keeps its tool bar shown below the video: the widget is taller.
    const QSize shown = out->size();
    EXPECT_EQ(shown.width(), kBig.width());
    EXPECT_GT(shown.height(), kBig.height());
    // The list reports the widget's size of the moment and makes the tile big again.
    out->setTileSize(kSmall);
    const QSize small = out->size();
    const QVector<RtcRoomStageOutWindowInfo> list = strip->stageOutWindowList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().window_id, "2");
    EXPECT_EQ(list.first().user_id, "2002");
    EXPECT_EQ(QSize(int(list.first().width), int(list.first().height)), small);
    EXPECT_EQ(list.first().position, QPoint(5000, 5000));
    EXPECT_EQ(out->tileSize(), kBig);

    info.position = QPoint(0, 10000);
    strip->moveStandOutWindow(info);
    EXPECT_EQ(out->pos(), QPoint(100, 700));
    info.window_id = QStringLiteral("1"); // a strip tile: not moved
    strip->moveStandOutWindow(info);
    EXPECT_EQ(tiles.at(0)->pos(), QPoint(247, 10));

    RtcRoomWindowInfo back;
    back.window_id = QStringLiteral("2");
    back.user_id = QStringLiteral("2002");
    strip->recoverWindow(back);
    EXPECT_EQ(out->tileSize(), kSmall);
    EXPECT_EQ(strip->stripList(), (QList<QWidget *>{tiles.at(0), tiles.at(2), out}));
    EXPECT_EQ(xs({tiles.at(0), tiles.at(2), out}), (QList<int>{195, 300, 405}));
    EXPECT_TRUE(strip->standOutList().isEmpty());
}

TEST_F(StripTest, PositionsBothWays)
{
    QWidget probe(window.get());
    const struct
    {
        QRect ppt;
        QPoint pos;
        QPoint relative;
    } cases[] = {
        {kPpt, QPoint(600, 450), QPoint(5000, 5000)},
        {kPpt, QPoint(100, 200), QPoint(0, 0)},
        {kPpt, QPoint(99, 199), QPoint(-10, -20)},
        // Cut toward zero on both sides of the corner.
        {QRect(0, 0, 3000, 7000), QPoint(1, 1), QPoint(3, 1)},
        {QRect(0, 0, 3000, 7000), QPoint(-1, -1), QPoint(-3, -1)},
        // No courseware yet: no division by zero.
        {QRect(50, 50, 0, 0), QPoint(300, 300), QPoint(0, 0)},
    };
    for (const auto &c : cases) {
        DataSingleton::Instance()->setPptPosition(c.ppt.topLeft());
        DataSingleton::Instance()->setPptSize(c.ppt.size());
        probe.move(c.pos);
        EXPECT_EQ(VideoListComponent::relativePosition(&probe), c.relative) << c.pos.x() << "," << c.pos.y();
    }
    DataSingleton::Instance()->setPptPosition(QPoint(0, 0));
    DataSingleton::Instance()->setPptSize(QSize(3000, 7000));
    EXPECT_EQ(VideoListComponent::absolutePosition(3333, 5000), QPoint(999, 3500));
    EXPECT_EQ(VideoListComponent::absolutePosition(-3333, 1), QPoint(-999, 0));
    DataSingleton::Instance()->setPptPosition(kPpt.topLeft());
    DataSingleton::Instance()->setPptSize(kPpt.size());
    EXPECT_EQ(VideoListComponent::absolutePosition(5000, 5000), QPoint(600, 450));
}

TEST_F(StripTest, ScoresFromTheRanking)
{
    const QList<OVSixVideoView *> tiles = addThree();
    strip->standOutWindow([] {
        RtcRoomStageOutWindowInfo info;
        info.window_id = QStringLiteral("3");
        return info;
    }());
    QVector<query_user_info> ranks(3);
    ranks[0].user_id = QStringLiteral("2003");
    ranks[0].count = 12;
    ranks[1].user_id = QStringLiteral("2001");
    ranks[1].count = 7;
    ranks[2].user_id = QStringLiteral("2009");
    ranks[2].count = 99;
    DataSingleton::Instance()->setStuRankInfo(ranks);
    strip->updateTileScores();
    const auto score = [](OVSixVideoView *t) {
        auto *badge = t->findChild<ClickableLabel *>(QStringLiteral("scoreBadge"));
        return dynamic_cast<ButtonIcon *>(badge->getIcon(ClickableLabel::NormalIcon))->getText();
    };
    EXPECT_EQ(score(tiles.at(0)), "7");
    EXPECT_EQ(score(tiles.at(1)), "0");
    EXPECT_EQ(score(tiles.at(2)), "12");
    QVector<query_user_info> none;
    DataSingleton::Instance()->setStuRankInfo(none);
}
