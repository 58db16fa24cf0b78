// The video feature's mediator: the class type's video mediator made, replaced and dropped; on
// the recording client the live-status file and the pusher's commands at a pusher server of the
// test's own, by the ini switches of the moment; on other clients neither; a record per notification.
// A process of its own: the pusher link is made once a process, with "/recoder/enable" at 1.
#include "videomediator.h"
#include "videomediatortyped.h"
#include "videopartneragora.h"

#include <testsupport/pusherpeer.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <pusherlink/pusherhelper.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/livestatusfilehelper.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The sync writes the value out at once, so a reader that opens the same settings file on its own
// finds it too.
void setIni(const char *key, const QVariant &value)
{
    CoreKit::Instance()->globalSettings()->setValue(QString::fromLatin1(key), value);
    CoreKit::Instance()->globalSettings()->sync();
}

// The tests look at the outcome straight after this call, so they rely on the facade handling a
// notification before sendNotification returns.
void send(const char *name)
{
    Facade::getInstance()->sendNotification(QString::fromLatin1(name), nullptr);
}

// The default status 0 is neither 999 nor 1000, the two values the tests look for, so a record
// left unfilled cannot pass for a written one.
struct LiveStatus
{
    QString liveId;
    int status = 0;
    qint64 timestamp = 0;
};

LiveStatus readLiveStatus()
{
    LiveStatus read;
    LiveStatusFileHelper file(LiveStatusFileHelper::defaultFilePath());
    file.getLiveStatus(read.liveId, read.status, read.timestamp);
    return read;
}

// A command's fields are parted by <****> and the command ends in <-->. The ids 1001 and live-46
// are those SetUp gives the room.
const QString kLogInfo = QStringLiteral("SET_LOG_INFO<****>3<****>1001<****>2<****>live-46<-->");
// Shared by the record and push commands. 1280 and 720 are the size of the screen recording
// rectangle set in SetUp, so the two must change together.
const QString kFields = QStringLiteral("live-46<****>0<****>0<****>0<****>1280<****>720<****>0<****>0<-->");
const QString kRecord = QStringLiteral("START_LOCAL_RECORD_VIDEO<****>") + kFields;
const QString kPush = QStringLiteral("START_PUSH<****>") + kFields;

} // namespace

class VideoMediatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the peer must exist and the switch be on before the first getInstance
        // call, which makes the link for the whole process. A link made too early would not be
        // made again for later tests.
        peer = std::make_unique<testsupport::PusherPeer>();
        setIni("/recoder/enable", 1);
        PusherHelper::getInstance();
        ASSERT_TRUE(testsupport::waitUntil([] { return PusherHelper::getInstance()->isConnected(); }));
    }
    // Drops the peer when the suite ends instead of leaving it to the destruction of static
    // objects at process exit.
    static void TearDownTestSuite() { peer.reset(); }

    void SetUp() override
    {
        JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
        room->user_type = 3;
        room->user_id = QStringLiteral("1001");
        room->live_id = QStringLiteral("live-46");
        DataSingleton *data = DataSingleton::Instance();
        // Type 3 is the recording client, the one that writes the live-status file and sends
        // pusher commands. Tests that want neither set another type before their first
        // notification.
        data->setClientType(3);
        data->setClassType(GlobalEnum::ClassTypeOVS);
        data->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
        data->setRectScreenRecording(QRect(0, 0, 1280, 720));
        data->setPartner(GlobalEnum::PartnerRtcEngine);
        data->setLiveStatus(GlobalEnum::LiveNotBegun);
        setIni("/recoder/enable", 1);
        setIni("/recoder/use-local-record", 1);
        // With the old file gone, a file found later was written during this test.
        QFile::remove(LiveStatusFileHelper::defaultFilePath());
        // Whatever an earlier test left to come has come.
        testsupport::waitUntil([] { return false; }, 800);
        // Commands before this index belong to earlier tests. The wait above, 800 ms, outlasts the
        // 700 ms by which START_PUSH trails the log information, so a late one is counted as old.
        from = peer->commands().size();
        mediator = std::make_unique<VideoMediator>();
        Facade::getInstance()->registerMediator(mediator.get());
    }

    void TearDown() override
    {
        // Taken out of the facade before it is deleted, since the facade was given a bare pointer
        // and would otherwise be left with a dead one.
        Facade::getInstance()->removeMediator(mediator->getMediatorName());
        mediator.reset();
        // The PusherHelper outlives the fixture, so a push still running would carry over into the
        // next test.
        if (PusherHelper::getInstance()->isPushing())
            PusherHelper::getInstance()->writeToPusher(QStringLiteral("STOP_PUSH"));
        setIni("/recoder/use-local-record", QVariant());
    }

    QStringList arrived(int count) const
    {
        // Moves the index on by what really came, not by the count asked for, so successive calls
        // return successive commands. If fewer come than expected, the shorter list fails the
        // caller's comparison.
        const QStringList got = peer->waitCommands(from, count);
        from += got.size();
        return got;
    }
    // What came in a while where nothing is expected.
    QStringList strays() const
    {
        // The condition is never true, so this waits the full 900 ms, longer than the 700 ms delay
        // of START_PUSH. The index stays where it is: a stray command would also turn up in the
        // next arrived().
        testsupport::waitUntil([] { return false; }, 900);
        return peer->commands().mid(from);
    }

    static std::unique_ptr<testsupport::PusherPeer> peer;
    mutable int from = 0;
    std::unique_ptr<VideoMediator> mediator;
};

std::unique_ptr<testsupport::PusherPeer> VideoMediatorTest::peer;

TEST_F(VideoMediatorTest, ClassTypesMediator)
{
    const struct
    {
        GlobalEnum::ClassType type;
        const char *name; // null: none
    } cases[] = {
        {GlobalEnum::ClassTypeOVS, "VideoMediator1V6"},
        {GlobalEnum::ClassTypeOpen, "VideoMediatorOpenClass"},
        {GlobalEnum::ClassTypeOVN, nullptr},
    };
    // Not the recording client, so only the making and dropping of the class type's mediator is at
    // work here.
    DataSingleton::Instance()->setClientType(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        DataSingleton::Instance()->setClassType(c.type);
        send("get_class_info");
        Mediator *made = mediator->videoMediator();
        // A class type without a video mediator must leave neither name in the facade. Leaving is
        // still sent, with nothing there to drop.
        if (!c.name) {
            EXPECT_EQ(made, nullptr);
            EXPECT_FALSE(Facade::getInstance()->hasMediator("VideoMediator1V6"));
            EXPECT_FALSE(Facade::getInstance()->hasMediator("VideoMediatorOpenClass"));
            send("leave_liveroom");
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getMediatorName(), QString::fromLatin1(c.name));
        EXPECT_EQ(Facade::getInstance()->retrieveMediator(QString::fromLatin1(c.name)), made);
        if (c.type == GlobalEnum::ClassTypeOVS) {
            // The room's partner kind 1: the engine's partner.
            auto *sixSeat = dynamic_cast<VideoMediatorTyped *>(made);
            ASSERT_NE(sixSeat, nullptr);
            EXPECT_NE(qobject_cast<VideoPartnerAgora *>(sixSeat->partner()), nullptr);
        }
        send("leave_liveroom");
        // The made pointer is not used after leaving, because its object has been dropped; the
        // owner and the facade are asked instead.
        EXPECT_EQ(mediator->videoMediator(), nullptr);
        EXPECT_FALSE(Facade::getInstance()->hasMediator(QString::fromLatin1(c.name)));
    }
}

TEST_F(VideoMediatorTest, SecondClassInfoReplacesAndLeavingTwiceDeletesOnce)
{
    DataSingleton::Instance()->setClientType(1);
    send("get_class_info");
    // Mediator is not used as a QObject directly, so the dynamic cast reaches the object's QObject
    // side, which has the destroyed signal the spy needs.
    auto *first = dynamic_cast<QObject *>(mediator->videoMediator());
    ASSERT_NE(first, nullptr);
    // The spy counts deletions without touching the object again, so it can still be read once
    // first points at nothing.
    QSignalSpy firstGone(first, &QObject::destroyed);
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOpen);
    send("get_class_info");
    // The earlier one is out of the facade and deleted before the new one comes in.
    EXPECT_EQ(firstGone.size(), 1);
    EXPECT_FALSE(Facade::getInstance()->hasMediator("VideoMediator1V6"));
    auto *second = dynamic_cast<QObject *>(mediator->videoMediator());
    ASSERT_NE(second, nullptr);
    QSignalSpy secondGone(second, &QObject::destroyed);
    send("leave_liveroom");
    // The second leaving finds no mediator to delete; the count of 1 below shows that it did no
    // harm.
    send("leave_liveroom");
    EXPECT_EQ(secondGone.size(), 1);
    EXPECT_FALSE(Facade::getInstance()->hasMediator("VideoMediatorOpenClass"));
}

TEST_F(VideoMediatorTest, RecordingClientByTheIniSwitches)
{
    // Each row sets both switches and gives the commands expected in order. All rows run on the
    // same mediator, so each one also starts from the state the previous leaving left behind.
    const struct
    {
        const char *what;
        int localRecord;
        int enable;
        QStringList entering; // START_PUSH comes 700 ms after the log information
        QStringList leaving;
    } cases[] = {
        {"recording and pushing", 1, 1, {kRecord, kLogInfo, kPush},
         {QStringLiteral("STOP_LOCAL_RECORD_VIDEO<-->"), QStringLiteral("STOP_PUSH<-->")}},
        {"pushing only", 0, 1, {kLogInfo, kPush}, {QStringLiteral("STOP_PUSH<-->")}},
        // The link writes nothing while "/recoder/enable" is not 1.
        {"recording with the link switched off", 1, 0, {}, {}},
        {"neither", 0, 0, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setIni("/recoder/use-local-record", c.localRecord);
        setIni("/recoder/enable", c.enable);
        // Taken before the notification, so that the file's timestamp can be held between this
        // moment and the time of the check.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        send("enter_liveroom");
        const LiveStatus entered = readLiveStatus();
        EXPECT_EQ(entered.liveId, "live-46");
        EXPECT_EQ(entered.status, 999);
        EXPECT_GE(entered.timestamp, before);
        EXPECT_LE(entered.timestamp, QDateTime::currentMSecsSinceEpoch());
        // An empty list needs strays(): waiting for a count of 0 would be over at once and miss a
        // command that comes late.
        EXPECT_EQ(c.entering.isEmpty() ? strays() : arrived(c.entering.size()), c.entering);
        // True in every row, also where the link wrote nothing: the flag says that the push was
        // asked for, not that a command went out.
        EXPECT_TRUE(mediator->isPusherStarted());
        send("leave_liveroom");
        EXPECT_EQ(readLiveStatus().status, 1000);
        EXPECT_EQ(c.leaving.isEmpty() ? strays() : arrived(c.leaving.size()), c.leaving);
    }
}

TEST_F(VideoMediatorTest, ClassBeginAndFinish)
{
    // With local recording off, the log information and the push are the only commands a beginning
    // class brings.
    setIni("/recoder/use-local-record", 0);
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
    send("live_status_changed");
    EXPECT_EQ(arrived(2), (QStringList{kLogInfo, kPush}));
    EXPECT_TRUE(mediator->isPusherStarted());
    // The mediator reads the status from DataSingleton, as the notification carries no body, so
    // the value must be set before it is sent.
    DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveFinished);
    send("live_status_changed");
    EXPECT_EQ(arrived(1), QStringList{"STOP_PUSH<-->"});
    // No live-status file on a status change.
    EXPECT_FALSE(QFile::exists(LiveStatusFileHelper::defaultFilePath()));
}

TEST_F(VideoMediatorTest, MouseAfterThePushWasAskedFor)
{
    setIni("/recoder/use-local-record", 0);
    setIni("/recoder/enable", 1);
    send("record_mouse");
    send("unrecord_mouse");
    // Mouse commands are held back until a push was asked for, even though the link is connected
    // and switched on.
    EXPECT_EQ(strays(), QStringList());
    send("enter_liveroom");
    // Takes the log information and START_PUSH off the list, so that the next call sees the mouse
    // commands alone.
    arrived(2);
    send("record_mouse");
    send("unrecord_mouse");
    // One terminator each: the command ends in it already.
    EXPECT_EQ(arrived(2), (QStringList{"SET_MOUSE<****>1<-->", "SET_MOUSE<****>0<-->"}));
    // The flag stays after leaving.
    send("leave_liveroom");
    // Takes off the STOP_PUSH that leaving sends.
    arrived(1);
    send("record_mouse");
    EXPECT_EQ(arrived(1), QStringList{"SET_MOUSE<****>1<-->"});
}

TEST_F(VideoMediatorTest, QuitAndRepush)
{
    send("app_started");
    send("reConnect_success");
    send("app_ended");
    // Three notifications but two commands: app_started sends nothing, or its command would stand
    // first here. Neither command needs a push to have been asked for.
    EXPECT_EQ(arrived(2), (QStringList{"RE_PUSH<-->", "QUIT<-->"}));
}

TEST_F(VideoMediatorTest, OtherClientsWriteNoFileAndSendNothing)
{
    // The recording client's 3 is passed over. Each type goes through a whole class, from the
    // class information to leaving, with every notification that makes the recording client send
    // something.
    for (int clientType : {1, 2, 4}) {
        SCOPED_TRACE(clientType);
        DataSingleton::Instance()->setClientType(clientType);
        send("get_class_info");
        // The class type's video mediator is made on these clients too; only the file and the
        // pusher's commands are kept from them.
        EXPECT_NE(mediator->videoMediator(), nullptr);
        send("enter_liveroom");
        DataSingleton::Instance()->setLiveStatus(GlobalEnum::LiveBegun);
        send("live_status_changed");
        send("record_mouse");
        send("unrecord_mouse");
        send("reConnect_success");
        send("app_ended");
        send("leave_liveroom");
        EXPECT_EQ(mediator->videoMediator(), nullptr);
        // Unlike on the recording client, entering and the begun class leave the flag unset, which
        // is why the mouse notifications stay silent as well.
        EXPECT_FALSE(mediator->isPusherStarted());
        EXPECT_FALSE(QFile::exists(LiveStatusFileHelper::defaultFilePath()));
        EXPECT_EQ(strays(), QStringList());
    }
}

TEST_F(VideoMediatorTest, EachNotificationIsRecorded)
{
    DataSingleton::Instance()->setClientType(1);
    // Taken before the first notification, so that records of earlier tests are not counted.
    const qint64 mark = reportlog::mark();
    const QStringList names{"app_started", "get_class_info", "enter_liveroom", "record_mouse", "unrecord_mouse",
                            "live_status_changed", "reConnect_success", "leave_liveroom", "app_ended"};
    for (const QString &name : names)
        send(name.toLatin1().constData());
    QStringList recorded;
    // Filtered by function, because other handlers may record the same notification. Comparing the
    // whole list then catches a missing record, a double one and a wrong order.
    for (const QJsonObject &record :
         reportlog::withFunction(reportlog::since(mark, QStringLiteral("NOTIFY")), QStringLiteral("VideoMediator::handleNotification")))
        recorded << record.value("content").toObject().value("noticename").toString();
    EXPECT_EQ(recorded, names);
}
