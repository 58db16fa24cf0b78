// The open-class windows with the classroom service: students raise their hands through its
// control port and the page asked through WireLink fills the hands-up list, with the stage counts
// and marks the service keeps and avatars fetched from its HTTPS side; and a simulated student's
// video shown in the co-streaming student tile, fed as the open-class mediator feeds it.
#include <video/lianmaiviewlist.h>

#include "avideowidget.h"
#include "lianmaiviewitem.h"
#include "openclassvideoviewstudent.h"
#include "videofixture.h"
#include "videopartneragora.h"
#include "videopictures.h"

#include <corekit/datasingleton.h>
#include <testsupport/classroomservice.h>
#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>
#include <wirelink/imessageprocesser.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace {

// Keeps copies of the stage's answers (the records belong to WireLink).
struct StageAnswers : IMessageProcesser
{
    // Takes over the two answers the fixture registers for. The stage id comes in the record's
    // msg; a page is recognised by its type, and the cast gives null for other records, which are
    // ignored.
    void procMessage(kodec::MsgType type, Context *record) override
    {
        if (type == kodec::PUBLIC_CLASS_START_STAGE_UP_RES)
            stageId = record->msg;
        else if (auto *page = dynamic_cast<PublicClassQueryHandsUpUserList *>(record))
            lastPage = *page;
    }
    // Empty until the stage-up answer arrives, which is what the test waits on.
    QString stageId;
    // Unset means no answer yet, which an empty page could not be told apart from.
    std::optional<PublicClassQueryHandsUpUserList> lastPage;
};

} // namespace

// Runs a classroom service for each test, joins it as user 1001 and collects the answers in a
// member that the link calls back into.
class HandsUpInRoom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(service.start(&error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca"),
                                           QStringLiteral("--serve-avatars")}))
            << error.toStdString();
        link = roomclient::pointAt(service);
        ASSERT_TRUE(roomclient::joinAs(link, QStringLiteral("1001")));
        // Registered after joining and before a test sends its first request, so no answer to it
        // is missed.
        link->registerMsgResponseCall({kodec::PUBLIC_CLASS_START_STAGE_UP_RES, kodec::PUBLIC_CLASS_QUERY_HANDS_UP_USER_LIST_RES},
                                      &answers);
    }
    void TearDown() override
    {
        // The link holds a pointer to answers, so it has to let go of it before the fixture and
        // its members are destroyed.
        link->unregisterMsgResponseCall(&answers);
        roomclient::takeOff(link, service);
    }
    // ASSERT needs a function returning void and leaves only this helper: a refused command is
    // recorded as a failure, but the calling test goes on.
    void control(const QString &cmd, const QJsonObject &args)
    {
        const QJsonObject answer = service.call(cmd, args);
        ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool())
            << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    }

    ClassroomService service;
    WireLink *link = nullptr;
    StageAnswers answers;
};

TEST_F(HandsUpInRoom, APageAskedThroughWireLinkFillsTheList)
{
    widgetprobe::Window window(QSize(320, 700));
    DataSingleton::Instance()->m_pTopWidget = &window;
    LianmaiViewList list;
    list.setParent(&window);
    list.show();

    // Hands can be raised and pages asked only for a stage, so its id has to arrive first.
    link->publicClassStartStageUpReq();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !answers.stageId.isEmpty(); }, 10000)) << "no stage";
    // The hands go up out of numerical order, so that finding 2002 in the first row shows the
    // order of raising and not a sorting by id.
    for (const char *student : {"2002", "2001", "2003"})
        control(QStringLiteral("stage_hand"), {{QStringLiteral("user_id"), QString::fromLatin1(student)}});
    control(QStringLiteral("set_room"), {{QStringLiteral("stage_times"), QJsonObject{{QStringLiteral("2001"), 4}}},
                                         {QStringLiteral("stage_marked"), QJsonArray{QStringLiteral("2003")}}});

    // Asked after the hands, counts and marks are set, because the page is a snapshot of what the
    // service holds when it answers.
    link->publicClassQueryHandsUpUserList(answers.stageId, 1, 20);
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers.lastPage.has_value(); }, 10000)) << "no page";
    list.setUserList(*answers.lastPage);

    QList<LianmaiViewItem *> rows;
    // Hidden rows are left out of the count. isHidden() reads the row's own state, whereas
    // isVisible() would also depend on its parents being on screen.
    for (LianmaiViewItem *row : list.findChildren<LianmaiViewItem *>()) {
        if (!row->isHidden())
            rows << row;
    }
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->userId(), QStringLiteral("2002"));
    // The stage count of 4 set for 2001 follows the name in brackets.
    EXPECT_EQ(rows[1]->nameText(), QStringLiteral("Chen Yu(4)"));
    EXPECT_EQ(rows[2]->findChild<QWidget *>(QStringLiteral("rowBackground"))->styleSheet(),
              QStringLiteral("background-color:#EEEFF3;"));
    EXPECT_EQ(list.pageCount(), 1);

    // The service's pictures, over its HTTPS side: every row's avatar replaces the default one.
    LianmaiViewItem spare;
    // An item that was given no user still has the default picture, which serves as the reference.
    // The comparison goes through QImage because QPixmap has no comparison by content.
    const QImage defaultAvatar = spare.avatar().toImage();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        for (LianmaiViewItem *row : rows) {
            if (row->avatar().toImage() == defaultAvatar)
                return false;
        }
        return true;
    }, 15000)) << "avatars not fetched";
    DataSingleton::Instance()->m_pTopWidget = nullptr;
}

class StudentTileInRoom : public videotest::RoomTest
{
};

TEST_F(StudentTileInRoom, ASimulatedStudentsVideo)
{
    const QString channel = enterAs(QStringLiteral("1001"));
    // Created without a parent and deleted by hand at the end, so that the deletion can happen
    // under the lock.
    auto *tile = new OpenClassVideoViewStudent(QStringLiteral("Chen Yu"), QStringLiteral("2001"),
                                               QStringLiteral("stage-1"), QSize(320, 240), nullptr, true);
    // Starts without video, so the label's disappearance below can only come from an arriving
    // frame.
    tile->setVideoOn(false);
    tile->show();
    tile->move(0, 0);
    auto *noVideo = tile->findChild<QLabel *>(QStringLiteral("noVideoLabel"));

    // The mediator's road: frames of the student's uid, under its own lock, on the engine's thread.
    QMutex views;
    VideoPartnerAgora partner;
    partner.init();
    // With a direct connection the lambda runs on the thread that emits the frame. It uses the
    // tile and the mutex by reference, so both must outlive the last frame.
    QObject::connect(&partner, &VideoPartnerBase::videoFrame, tile, [&](const KXVideoFrame &frame, const QString &uid) {
        QMutexLocker lock(&views);
        if (uid != tile->userId())
            return;
        tile->setVideoOn(true);
        if (AVideoWidget *widget = tile->videoWidget())
            widget->deliverFrame(frame, 0, false);
    }, Qt::DirectConnection);
    // Joined after connecting, so that the first frames are not lost.
    ASSERT_TRUE(partner.join());
    // The uid 2001 has to equal the tile's user id, or the lambda drops every frame.
    addStudent(channel, 2001, QStringLiteral("#00ff00"), QStringLiteral("silence"));

    QImage picture;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        picture = widgetprobe::shot(tile);
        // Both must hold in the same round: the label gone and the pixel near green. The tolerance
        // of 40 leaves room for the colour shift of video coding.
        return !noVideo->isVisible() && videotest::nearColour(picture.pixelColor(160, 100), Qt::green, 40);
    }, 20000));
    // The engine is released first; the lock then waits for a callback that is still inside, so
    // the tile isn't deleted under it.
    partner.release();
    QMutexLocker lock(&views);
    delete tile;
}
