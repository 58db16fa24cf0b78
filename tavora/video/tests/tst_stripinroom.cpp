// The strip in the program's main window of the six-seat class, joined to the classroom service
// as the teacher, through the video proxy and a test mediator that stands in for the six-seat
// one: tiles dragged off the strip, moved on the courseware, back into it and reordered, with the
// requests at the service; the service's stand-out, move and recover broadcasts placing a tile at
// the same relative spot for two window sizes; scores; the picture of a stood-out tile.
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the window, with the held buttons
#include "ovsixvideoview.h"
#include "videolistcomponent.h"
#include "videoproxy.h"

#include "applicatinmediator.h"
#include "basemainwindow.h"

#include <app/moduleids.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <app/appnotifications.h>
#include <video/videonotifications.h>

#include <testsupport/classroomservice.h>
#include <testsupport/gallery.h>
#include <testsupport/qtprinters.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>
#include <corekit/imoduleview.h>

#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The courseware's place, as the courseware window will keep it in DataSingleton.
class CoursewareStandIn : public QWidget, public kxmoduleview::IModuleView
{
public:
    void setViewGeometry(int x, int y, int width, int height) override
    {
        // The coordinates are relative to the main window, which enter() makes the parent, so they
        // can be compared with the positions of tiles on the courseware.
        setGeometry(x, y, width, height);
        DataSingleton::Instance()->setPptPosition(QPoint(x, y));
        DataSingleton::Instance()->setPptSize(QSize(width, height));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The plain white ground matters to the picture test, which takes the absence of white at
        // a tile's centre as proof that the tile is drawn on top.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xFF, 0xFF, 0xFF));
        painter.setPen(QColor(0xD0, 0xD6, 0xDE));
        for (int y = 60; y < height(); y += 60)
            painter.drawLine(40, y, width() - 40, y);
        painter.setPen(QColor(0x33, 0x3A, 0x44));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 22));
        painter.drawText(QRect(40, 10, width() - 80, 50), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Unit 3: fractions on the number line"));
    }
};

// Stands in for the six-seat video mediator: owns a video proxy, the strip and four tiles, sends
// the strip's drags as requests and applies the server's window messages.
class SixSeatStandIn : public QObject, public Mediator
{
public:
    SixSeatStandIn()
        : Mediator(QStringLiteral("SixSeatStandIn"))
    {
        // These names and the branches of handleNotification belong together: a name missing here
        // would leave its branch without a call. The first and last are matched by name, the four
        // between by the type of their body.
        for (const char *name : {"enter_liveroom", "change_rtc_room_window_list_broadcast",
                                 "rtc_room_window_stand_out_broadcast", "stand_out_window_move",
                                 "rtc_room_window_recover", "finish_get_students_rank_scores"})
            appendNotification(QString::fromLatin1(name), 0);
    }
    ~SixSeatStandIn() override
    {
        // The strip exists only after enter_liveroom; before that no view was added and there is
        // nothing to withdraw. Both views are withdrawn while their widgets are still alive.
        if (strip) {
            ModuleViewInfo stripView(strip.get(), ModuleId::VideoStrip);
            notify::send<notify::RemoveModuleView>(&stripView);
            ModuleViewInfo coursewareView(&courseware, ModuleId::Courseware);
            notify::send<notify::RemoveModuleView>(&coursewareView);
            // The strip drops its tile pointers before the tiles are deleted below; the strip
            // itself goes later, with the members.
            strip->clearLists();
        }
        qDeleteAll(tiles);
    }

    // The branches after the first use the strip without a check, so enter_liveroom has to arrive
    // before the other notifications.
    void handleNotification(INotification *n) override
    {
        using namespace notify;
        const QString name = n->getName();
        if (name == QLatin1String("enter_liveroom"))
            enter();
        else if (auto *list = bodyOf<ChangeRtcRoomWindowListBroadcast>(n)) {
            strip->setWindowOrder(list->window_list);
            strip->standOutWindows(list->stage_list);
        } else if (auto *out = bodyOf<RtcRoomWindowStandOutBroadcast>(n))
            strip->standOutWindow(*out);
        else if (auto *moved = bodyOf<StandOutWindowMove>(n))
            strip->moveStandOutWindow(*moved);
        else if (auto *back = bodyOf<RtcRoomWindowRecover>(n))
            strip->recoverWindow(*back);
        else if (name == QLatin1String("finish_get_students_rank_scores"))
            strip->updateTileScores();
    }

    // New tiles at the small size of now, the teacher's first.
    void remakeTiles()
    {
        // The strip has to forget the old tiles before they are deleted, and the list is emptied
        // afterwards so that tileOf cannot return a deleted one.
        strip->clearLists();
        qDeleteAll(tiles);
        tiles.clear();
        // Read at the time of the call, since the size may differ between windows; enter()
        // therefore calls this after both views have been added.
        const QSize small = DataSingleton::Instance()->getSmallVideoSize().toSize();
        const struct
        {
            const char *user, *name, *window;
            int type;
        } people[] = {{"1001", "Lin Wei", "0", 3}, {"2001", "Chen Yu", "1", 1}, {"2002", "Wang Fang", "2", 1},
                      {"2003", "Li Hao", "3", 1}};
        for (const auto &p : people) {
            // The user id goes in twice, as text and as a number: "2001" and 2001.
            auto *tile = new OVSixVideoView(small, p.type, QString::fromLatin1(p.name), QString::fromLatin1(p.user),
                                            QString::fromLatin1(p.window), 1, nullptr, QString::fromLatin1(p.user).toUInt());
            // The local user is the teacher on the students' tiles too, since the fixture joins as
            // 1001.
            tile->setLocalUserType(3);
            tile->setLiveStatus(1);
            tiles.append(tile);
            strip->addTile(tile, false);
        }
    }

    // Gives nullptr for an unknown id, and the tests use the result unchecked, so they must pass
    // an id from the table in remakeTiles.
    OVSixVideoView *tileOf(const char *userId) const
    {
        for (OVSixVideoView *tile : tiles) {
            if (tile->userId() == QLatin1String(userId))
                return tile;
        }
        return nullptr;
    }

    // Declared before the strip and so destroyed after it: the strip's signals are connected to
    // lambdas that call the proxy.
    VideoProxy proxy;
    // Empty until enter() runs; SetUp asserts that it is filled before a test begins.
    std::unique_ptr<VideoListComponent> strip;
    CoursewareStandIn courseware;
    // Owned here and deleted by hand; the strip's lists refer to the same tiles.
    QList<OVSixVideoView *> tiles;

private:
    // Connects the signals first, then adds the courseware and the strip to the window and makes
    // the tiles last. It needs DataSingleton's top widget, so the window must exist by the time
    // the class is entered.
    void enter()
    {
        strip = std::make_unique<VideoListComponent>();
        VideoListComponent *s = strip.get();
        // The signal's own arguments are ignored and both lists are read from the strip, so the
        // strip must have moved the tile between them before it emits. With one of four tiles
        // dragged off, the request has three seats and one stood-out window.
        QObject::connect(s, &VideoListComponent::outStage, this, [this, s] {
            proxy.changeRtcRoomWindowList(s->stripWindowList(), s->stageOutWindowList());
        });
        // Here the lists come with the signal, but the request is the same one that outStage
        // sends.
        QObject::connect(s, &VideoListComponent::rearrange, this,
                         [this](QVector<RtcRoomWindowInfo> seats, QVector<RtcRoomStageOutWindowInfo> stood) {
                             proxy.changeRtcRoomWindowList(seats, stood);
                         });
        // A move leaves both lists as they are, so just the one tile and its new position are
        // sent.
        QObject::connect(s, &VideoListComponent::outStageWindowMove, this,
                         [this](QString userId, QString windowId, QPoint position) {
                             proxy.rtcRoomWindowMove(userId, windowId, position);
                         });
        courseware.setParent(DataSingleton::Instance()->m_pTopWidget);
        // Lives on the stack, so a receiver may use the pointer during the send but must not keep
        // it.
        ModuleViewInfo coursewareView(&courseware, ModuleId::Courseware);
        notify::send<notify::AddModuleView>(&coursewareView);
        ModuleViewInfo stripView(s, ModuleId::VideoStrip);
        notify::send<notify::AddModuleView>(&stripView);
        remakeTiles();
    }
};

void settle(int ms = 60)
{
    // The condition is never true, so the wait runs its full time: 60 ms by default, 200 before
    // the picture is taken.
    testsupport::waitUntil([] { return false; }, ms);
}

// The tile's top-left corner as a share of the courseware rectangle.
QPointF shareOf(QWidget *tile)
{
    // With a courseware rectangle starting at x = 100 and 1000 wide, a tile at x = 350 has the
    // share (350 - 100) / 1000 = 0.25. The casts to double prevent an integer division, and the
    // rectangle must not be empty, which SetUp asserts.
    const QRect ppt = DataSingleton::Instance()->getPPTRect();
    return QPointF(double(tile->x() - ppt.left()) / ppt.width(), double(tile->y() - ppt.top()) / ppt.height());
}

} // namespace

class StripInRoom : public ::testing::Test
{
protected:
    // The steps depend on each other: the service and the joined link first, then the class type,
    // then the mediators, which must be registered before login_success is sent. That notification
    // leaves the main window in DataSingleton, and get_class_info opens the class and with it the
    // strip.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(service.start(&error)) << error.toStdString();
        link = roomclient::pointAt(service);
        ASSERT_TRUE(roomclient::joinAs(link, QStringLiteral("1001")));
        DataSingleton *data = DataSingleton::Instance();
        data->setClassType(GlobalEnum::ClassTypeOVS);
        data->setLiveStatus(GlobalEnum::LiveBegun);
        appMediator = new ApplicatinMediator;
        Facade::getInstance()->registerMediator(appMediator);
        standIn = std::make_unique<SixSeatStandIn>();
        Facade::getInstance()->registerMediator(standIn.get());
        Facade::getInstance()->sendNotification(QStringLiteral("login_success"), nullptr);
        window = dynamic_cast<BaseMainWindow *>(data->m_pTopWidget);
        ASSERT_NE(window, nullptr);
        // The layout takes the window's rectangle with the class type.
        window->setWindowRect(QRect(QPoint(0, 0), windowSize()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // No wait follows, so the enter_liveroom that creates the strip has to arrive before this
        // call returns.
        Facade::getInstance()->sendNotification(QStringLiteral("get_class_info"), nullptr);
        ASSERT_TRUE(standIn->strip);
        // An empty strip or courseware rectangle would leave the drags without a target and
        // shareOf dividing by zero.
        ASSERT_FALSE(standIn->strip->stripRect().isEmpty());
        ASSERT_FALSE(data->getPPTRect().isEmpty());
        // Rests the pointer in the window's top-left corner before a test begins its drags.
        QTest::mouseMove(window, QPoint(5, 5));
        QTest::mouseMove(window, QPoint(6, 6));
    }

    void TearDown() override
    {
        if (standIn)
            Facade::getInstance()->removeMediator(standIn->getMediatorName());
        standIn.reset();
        Facade::getInstance()->removeMediator(appMediator->getMediatorName());
        delete appMediator;
        delete DataSingleton::Instance()->m_pTopWidget;
        // DataSingleton outlives the test, so the deleted window and the old courseware size are
        // cleared. Otherwise the next SetUp could pass its check of the courseware rectangle on a
        // size left over from this test.
        DataSingleton::Instance()->m_pTopWidget = nullptr;
        DataSingleton::Instance()->setPptSize(QSize());
        settle(20);
        roomclient::takeOff(link, service);
    }

    // Called from SetUp and not from a constructor, so the override in a derived fixture takes
    // effect.
    virtual QSize windowSize() const { return QSize(1600, 900); }
    VideoListComponent *strip() const { return standIn->strip.get(); }
    QSize small() const { return DataSingleton::Instance()->getSmallVideoSize().toSize(); }
    QSize big() const { return DataSingleton::Instance()->getBigVideoSize().toSize(); }

    // The body member of the last request of the type since `since`.
    QJsonObject lastRequest(int type, const char *member, int since)
    {
        // The caller takes `since` from nextSeq() before the action, which keeps earlier requests
        // of the same type out. With no request the result is an empty object, whose fields read
        // as empty or 0 and fail the checks for a user or a list size.
        const QJsonArray bodies = roomclient::requestBodies(service, type, 1, since);
        return bodies.isEmpty() ? QJsonObject() : bodies.last().toObject().value(QString::fromLatin1(member)).toObject();
    }
    void asAssistant(int type, const QJsonObject &message)
    {
        // Sent as user 1002, not as the joined teacher, so the strip learns of the change from the
        // service alone and not from a drag of its own.
        roomclient::control(service, "as_user", {{"user_id", "1002"}, {"msg_type", type}, {"message", message}});
    }
    // Needed before a check on what a broadcast did; without it the tile may still stand where the
    // drag left it.
    void drain() { EXPECT_TRUE(roomclient::drain(link, service)); }

    ClassroomService service;
    WireLink *link = nullptr;
    ApplicatinMediator *appMediator = nullptr;
    std::unique_ptr<SixSeatStandIn> standIn;
    // The same object as DataSingleton's top widget, through which TearDown deletes it.
    BaseMainWindow *window = nullptr;
};

// One story in four steps, each starting from the arrangement the last one left: off the strip,
// along the courseware, back, and to the end of the row. `since` is taken anew before each drag so
// that each check sees that drag's request.
TEST_F(StripInRoom, DragsOffMovedBackAndReordered)
{
    // The shared list records the order between different signals, which the separate spies cannot
    // show; the spies keep the arguments.
    QStringList order;
    QObject::connect(strip(), &VideoListComponent::outStage, [&] { order << "outStage"; });
    QObject::connect(strip(), &VideoListComponent::intoStage, [&] { order << "intoStage"; });
    QObject::connect(strip(), &VideoListComponent::rearrange, [&] { order << "rearrange"; });
    QObject::connect(strip(), &VideoListComponent::outStageWindowMove, [&] { order << "outStageWindowMove"; });
    QSignalSpy outStage(strip(), &VideoListComponent::outStage);
    QSignalSpy moved(strip(), &VideoListComponent::outStageWindowMove);
    OVSixVideoView *chen = standIn->tileOf("2001");
    const QRect ppt = DataSingleton::Instance()->getPPTRect();

    // Off the strip, onto the courseware.
    int since = service.nextSeq();
    // Grabs the tile at its centre and pulls it 40 pixels right and 260 down; the last argument is
    // a distance, not a target.
    widgetprobe::drag(chen, QPoint(small().width() / 2, small().height() / 2), QPoint(40, 260));
    ASSERT_EQ(outStage.size(), 1);
    EXPECT_EQ(outStage.at(0).at(0).toString(), "2001");
    EXPECT_EQ(outStage.at(0).at(1).toString(), "1");
    EXPECT_EQ(chen->tileSize(), big());
    EXPECT_EQ(strip()->standOutList(), QList<QWidget *>{chen});
    EXPECT_FALSE(strip()->stripList().contains(chen));
    // In units of one ten-thousandth of the courseware's width and height, not in pixels, which
    // lets the same numbers serve a window of another size.
    const QPoint outAt = outStage.at(0).at(2).toPoint();
    QJsonObject sent = lastRequest(kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ, "change_rtc_room_window_list", since);
    ASSERT_EQ(sent.value("stage_list").toArray().size(), 1);
    const QJsonObject stood = sent.value("stage_list").toArray().first().toObject();
    EXPECT_EQ(stood.value("user_id").toString(), "2001");
    EXPECT_EQ(stood.value("window_id").toString(), "1");
    EXPECT_EQ(QPoint(stood.value("point").toObject().value("x").toInt(), stood.value("point").toObject().value("y").toInt()),
              outAt);
    // Four tiles less the one that stands out: a tile is in one list or the other, not in both.
    EXPECT_EQ(sent.value("window_list").toArray().size(), 3);
    // The service's broadcast puts it where it already stands (to the pixel the units allow).
    drain();
    EXPECT_EQ(chen->pos(), VideoListComponent::absolutePosition(outAt.x(), outAt.y()));
    EXPECT_TRUE(ppt.contains(chen->pos()));

    // Moved on the courseware.
    since = service.nextSeq();
    widgetprobe::drag(chen, QPoint(60, 60), QPoint(150, 60));
    // The spy has watched since the start, so a single entry also shows that the first drag, off
    // the strip, was not reported as a move.
    ASSERT_EQ(moved.size(), 1);
    const QPoint movedTo = moved.at(0).at(2).toPoint();
    EXPECT_GT(movedTo.x(), outAt.x());
    sent = lastRequest(kodec::STAND_OUT_WINDOW_MOVE_REQ, "stand_out_window_move", since);
    EXPECT_EQ(sent.value("user_id").toString(), "2001");
    EXPECT_EQ(sent.value("window_id").toString(), "1");
    EXPECT_EQ(sent.value("point").toObject().value("x").toInt(), movedTo.x());
    drain();
    EXPECT_EQ(chen->pos(), VideoListComponent::absolutePosition(movedTo.x(), movedTo.y()));

    // Back into the strip: the stage change, then the new window list.
    since = service.nextSeq();
    // The distance from the grabbed point to the strip's middle, both in window coordinates. With
    // the middle at y = 80 and the grabbed point at y = 420 it is -340, an upward drag.
    const int up = strip()->stripRect().center().y() - chen->mapTo(window, QPoint(60, 60)).y();
    widgetprobe::drag(chen, QPoint(60, 60), QPoint(0, up));
    EXPECT_EQ(order.mid(order.size() - 2), (QStringList{"intoStage", "rearrange"}));
    EXPECT_EQ(chen->tileSize(), small());
    EXPECT_TRUE(strip()->stripList().contains(chen));
    EXPECT_TRUE(strip()->standOutList().isEmpty());
    sent = lastRequest(kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ, "change_rtc_room_window_list", since);
    EXPECT_EQ(sent.value("window_list").toArray().size(), 4);
    EXPECT_TRUE(sent.value("stage_list").toArray().isEmpty());
    drain();

    // Reordered within the strip: the teacher's tile dropped right of the last one.
    OVSixVideoView *teacher = standIn->tileOf("1001");
    // The drag is measured from the first place to the last, so the teacher's tile must still be
    // first.
    ASSERT_EQ(strip()->stripList().first(), teacher);
    QWidget *last = strip()->stripList().last();
    since = service.nextSeq();
    // Carries the tile's left edge 20 pixels past the middle of the last tile. With the teacher at
    // x = 0 and the last tile at x = 600, 200 wide, the distance is 600 + 100 + 20 = 720, and the
    // pointer, grabbed at 20, ends at 740, clearly right of the middle at 700.
    const int right = last->x() + last->width() / 2 + 20 - teacher->x();
    widgetprobe::drag(teacher, QPoint(20, small().height() / 2), QPoint(right, 0));
    EXPECT_EQ(order.last(), "rearrange");
    EXPECT_EQ(strip()->stripList().last(), teacher);
    sent = lastRequest(kodec::CHANGE_RTC_ROOM_WINDOW_LIST_REQ, "change_rtc_room_window_list", since);
    const QJsonArray seats = sent.value("window_list").toArray();
    ASSERT_EQ(seats.size(), 4);
    EXPECT_EQ(seats.last().toObject().value("user_id").toString(), "1001");
    drain();
    // The broadcast keeps the order; the row is laid out again with the teacher last.
    EXPECT_EQ(strip()->stripList().last(), teacher);
    EXPECT_EQ(teacher->y(), strip()->stripRect().y());
    // `last` still points to the tile that ended the row before the drag; it now stands left of
    // the teacher's.
    EXPECT_GT(teacher->x(), last->x());
}

// The same broadcasts in windows of two sizes.
class StripInRoomSizes : public StripInRoom, public ::testing::WithParamInterface<QSize>
{
protected:
    QSize windowSize() const override { return GetParam(); }
};

// Each size runs the test with a SetUp of its own, so the window, the service and the strip are
// new for the second run.
INSTANTIATE_TEST_SUITE_P(TwoWindows, StripInRoomSizes, ::testing::Values(QSize(1600, 900), QSize(1280, 720)));

TEST_P(StripInRoomSizes, ServerPlacesTheTileAtTheSameRelativeSpot)
{
    {
        OVSixVideoView *wang = standIn->tileOf("2002");
        const QRect ppt = DataSingleton::Instance()->getPPTRect();
        ASSERT_LT(ppt.right(), windowSize().width());

        // The point means a quarter of the courseware's width and two fifths of its height. The
        // tile's expected size is the window's big video size, not the width and height sent here.
        QJsonObject where{{"user_id", "2002"}, {"window_id", "2"}, {"point", QJsonObject{{"x", 2500}, {"y", 4000}}},
                          {"width", 320}, {"height", 240}};
        asAssistant(kodec::RTC_ROOM_WINDOW_STAND_OUT_REQ, {{"rtc_room_window_stand_out", where}});
        drain();
        EXPECT_EQ(strip()->standOutList(), QList<QWidget *>{wang});
        EXPECT_EQ(wang->tileSize(), big());
        EXPECT_EQ(wang->pos(), VideoListComponent::absolutePosition(2500, 4000));
        // Tiles stand on whole pixels, so the share may be off by up to one pixel: 0.001 for a
        // courseware 1000 pixels wide.
        EXPECT_NEAR(shareOf(wang).x(), 0.25, 1.0 / ppt.width());
        EXPECT_NEAR(shareOf(wang).y(), 0.40, 1.0 / ppt.height());

        where["point"] = QJsonObject{{"x", 6000}, {"y", 3000}};
        // Just the point was replaced; the user and window ids stay, and they name the tile that
        // already stands out.
        asAssistant(kodec::STAND_OUT_WINDOW_MOVE_REQ, {{"stand_out_window_move", where}});
        drain();
        EXPECT_NEAR(shareOf(wang).x(), 0.60, 1.0 / ppt.width());
        EXPECT_NEAR(shareOf(wang).y(), 0.30, 1.0 / ppt.height());

        asAssistant(kodec::RTC_ROOM_WINDOW_RECOVER_REQ,
                    {{"rtc_room_window_recover", QJsonObject{{"user_id", "2002"}, {"window_id", "2"}}}});
        drain();
        EXPECT_TRUE(strip()->standOutList().isEmpty());
        // The tile began third of four and comes back at the end: recovering appends it to the row
        // and does not restore its old place.
        EXPECT_EQ(strip()->stripList().last(), wang);
        EXPECT_EQ(wang->tileSize(), small());
        EXPECT_EQ(wang->y(), strip()->stripRect().y());
    }
}

TEST_F(StripInRoom, ScoresAfterTheRanking)
{
    // Two of the three students get an entry; 2001 is left out to show what a tile displays
    // without one.
    QVector<query_user_info> ranks(2);
    ranks[0].user_id = QStringLiteral("2002");
    ranks[0].count = 5;
    ranks[1].user_id = QStringLiteral("2003");
    ranks[1].count = 11;
    DataSingleton::Instance()->setStuRankInfo(ranks);
    // Carries no body, so the scores must already be in DataSingleton when it is sent.
    Facade::getInstance()->sendNotification(QStringLiteral("finish_get_students_rank_scores"), nullptr);
    const auto score = [&](const char *user) {
        auto *badge = standIn->tileOf(user)->findChild<ClickableLabel *>(QStringLiteral("scoreBadge"));
        return dynamic_cast<ButtonIcon *>(badge->getIcon(ClickableLabel::NormalIcon))->getText();
    };
    // A student without a ranking entry shows 0, not an empty badge.
    EXPECT_EQ(score("2001"), "0");
    EXPECT_EQ(score("2002"), "5");
    EXPECT_EQ(score("2003"), "11");
    QVector<query_user_info> none;
    // Takes the ranks out of DataSingleton again, as they would otherwise outlast this test.
    DataSingleton::Instance()->setStuRankInfo(none);
}

TEST_F(StripInRoom, PictureOfAStoodOutTile)
{
    QJsonObject where{{"user_id", "2001"}, {"window_id", "1"}, {"point", QJsonObject{{"x", 5600}, {"y", 2600}}},
                      {"width", 320}, {"height", 240}};
    asAssistant(kodec::RTC_ROOM_WINDOW_STAND_OUT_REQ, {{"rtc_room_window_stand_out", where}});
    drain();
    // Leaves time for the moved and enlarged tile to be painted before the window is captured.
    settle(200);
    const QImage picture = widgetprobe::shot(window);
    // The stood-out tile covers the courseware's white.
    OVSixVideoView *chen = standIn->tileOf("2001");
    const QRect ppt = DataSingleton::Instance()->getPPTRect();
    // Makes the next check meaningful: white would show at this point if the tile were not drawn
    // over the courseware.
    EXPECT_TRUE(ppt.contains(chen->geometry().center()));
    // Looks at a patch of 4 by 4 pixels from the tile's centre and accepts no pixel near white.
    EXPECT_EQ(widgetprobe::countNear(picture, QRect(chen->geometry().center(), QSize(4, 4)), Qt::white, 2), 0);
    EXPECT_FALSE(gallery::save(QStringLiteral("video-strip-stood-out"), QPixmap::fromImage(picture)).isEmpty());
}
