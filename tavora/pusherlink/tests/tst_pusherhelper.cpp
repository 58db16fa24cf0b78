// PusherHelper against a pusher server of the test's own: the command texts and their one
// terminator, the delayed START_PUSH built from the state of its moment, the push state, the
// "set_values" JSON, the pusher's replies split into messages, what a late connection is told,
// and an inert link. Each suite is a process of its own: the link is one object per process and
// reads "/recoder/enable" once, when it is made.
#include <pusherlink/pusherhelper.h>

#include <testsupport/pusherpeer.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>
#include <wirelink/wirelink.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

void setIni(const char *key, const QVariant &value)
{
    CoreKit::Instance()->globalSettings()->setValue(QString::fromLatin1(key), value);
    CoreKit::Instance()->globalSettings()->sync();
}

void setRoom(int userType, const char *userId, const char *liveId)
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    room->user_type = userType;
    room->user_id = QString::fromLatin1(userId);
    room->live_id = QString::fromLatin1(liveId);
}

void setClass(GlobalEnum::ClassType type, GlobalEnum::ClassRecordingMode mode, QRect recording)
{
    DataSingleton *data = DataSingleton::Instance();
    data->setClassType(type);
    data->setClassRecordingMode(mode);
    data->setRectScreenRecording(recording);
}

} // namespace

// The link of this process, connected to the suite's pusher.
class PusherLink : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        peer = std::make_unique<testsupport::PusherPeer>();
        setIni("/recoder/enable", 1);
        setRoom(3, "1001", "live-77");
        setClass(GlobalEnum::ClassTypeOVS, GlobalEnum::RecordingNotChosen, QRect());
        PusherHelper::getInstance();
        ASSERT_TRUE(testsupport::waitUntil([] { return PusherHelper::getInstance()->isConnected(); }));
        // Connecting tells the pusher who is logged in.
        ASSERT_EQ(peer->waitCommands(0, 1), QStringList{"SET_LOG_INFO<****>3<****>1001<****>2<****>live-77<-->"});
    }
    static void TearDownTestSuite() { peer.reset(); }

    void SetUp() override
    {
        setIni("/recoder/enable", 1);
        from = peer->commands().size();
        // Each test begins without a push.
        if (link()->isPushing()) {
            link()->writeToPusher(QStringLiteral("STOP_PUSH"));
            from = peer->waitCommands(from, 1).size() + from;
        }
    }

    static PusherHelper *link() { return PusherHelper::getInstance(); }
    QStringList arrived(int count) const { return peer->waitCommands(from, count); }

    static std::unique_ptr<testsupport::PusherPeer> peer;
    int from = 0;
};

std::unique_ptr<testsupport::PusherPeer> PusherLink::peer;

TEST_F(PusherLink, OneTerminatorPerCommand)
{
    const struct
    {
        const char *given;
        const char *sent;
    } cases[] = {
        {"QUIT", "QUIT<-->"},
        {"RE_PUSH", "RE_PUSH<-->"},
        {"SET_MOUSE<****>1<-->", "SET_MOUSE<****>1<-->"},
        {"SET_FLOATWIDGETVISIBLE<****>0", "SET_FLOATWIDGETVISIBLE<****>0<-->"},
    };
    QStringList expected;
    for (const auto &c : cases) {
        link()->writeToPusher(QString::fromLatin1(c.given));
        expected << QString::fromLatin1(c.sent);
    }
    EXPECT_EQ(arrived(expected.size()), expected);
}

TEST_F(PusherLink, MuteMicrophone)
{
    link()->notifyPusherMuteMicrophone(true);
    link()->notifyPusherMuteMicrophone(false);
    EXPECT_EQ(arrived(2), (QStringList{"MUTE_MICROPHON<****>1<-->", "MUTE_MICROPHON<****>0<-->"}));
}

TEST_F(PusherLink, StartPushComesLaterWithTheStateOfThen)
{
    setClass(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, QRect(0, 0, 1280, 720));
    QElapsedTimer clock;
    clock.start();
    link()->notifyPusherStartPushOrNot(true);
    // The log information goes at once; the rectangle changes before the push starts.
    EXPECT_EQ(arrived(1), QStringList{"SET_LOG_INFO<****>3<****>1001<****>3<****>live-77<-->"});
    setClass(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingFull, QRect(0, 0, 1920, 1080));
    const QStringList both = arrived(2);
    ASSERT_EQ(both.size(), 2);
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_EQ(both.at(1), "START_PUSH<****>live-77<****>1<****>0<****>0<****>1920<****>1080<****>1<****>0<-->");
    EXPECT_TRUE(link()->isPushing());
}

TEST_F(PusherLink, StartFlagsFollowTheClass)
{
    const struct
    {
        GlobalEnum::ClassType type;
        GlobalEnum::ClassRecordingMode mode;
        const char *flags; // second screen, x, y, width, height, open class, green screen
    } cases[] = {
        {GlobalEnum::ClassTypeOVS, GlobalEnum::RecordingFull, "0<****>10<****>20<****>300<****>200<****>0<****>0"},
        {GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingWindow, "0<****>10<****>20<****>300<****>200<****>1<****>0"},
        {GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingGreenScreen, "0<****>10<****>20<****>300<****>200<****>1<****>1"},
    };
    QStringList expected;
    for (const auto &c : cases) {
        setClass(c.type, c.mode, QRect(10, 20, 300, 200));
        link()->notifyPusherRecordVideoOrNot(true);
        expected << QStringLiteral("START_LOCAL_RECORD_VIDEO<****>live-77<****>%1<-->").arg(QLatin1String(c.flags));
    }
    link()->notifyPusherRecordVideoOrNot(false);
    expected << QStringLiteral("STOP_LOCAL_RECORD_VIDEO<-->");
    EXPECT_EQ(arrived(expected.size()), expected);
}

TEST_F(PusherLink, PushStateKeepsOnePush)
{
    setClass(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingWindow, QRect(0, 0, 800, 600));
    const QString push = QStringLiteral("START_PUSH<****>live-77<****>0<****>0<****>0<****>800<****>600<****>1<****>0<-->");
    // Twice within the delay: two log informations at once, one push.
    link()->notifyPusherStartPushOrNot(true);
    link()->notifyPusherStartPushOrNot(true);
    // A push asked for while pushing is dropped; one after STOP_PUSH goes out again.
    ASSERT_TRUE(testsupport::waitUntil([] { return link()->isPushing(); }));
    link()->writeToPusher(push);
    link()->notifyPusherStartPushOrNot(false);
    link()->writeToPusher(push);
    const QString logInfo = QStringLiteral("SET_LOG_INFO<****>3<****>1001<****>3<****>live-77<-->");
    EXPECT_EQ(arrived(5), (QStringList{logInfo, logInfo, push, QStringLiteral("STOP_PUSH<-->"), push}));
    EXPECT_TRUE(link()->isPushing());
}

TEST_F(PusherLink, DisabledCommandsAreOnlyLogged)
{
    const qint64 mark = reportlog::mark();
    setIni("/recoder/enable", 0);
    link()->writeToPusher(QStringLiteral("RE_PUSH"));
    link()->notifyPusherRecordVideoOrNot(true);
    setIni("/recoder/enable", 1);
    link()->writeToPusher(QStringLiteral("QUIT"));
    // Only the command written while enabled arrives; all three are logged.
    EXPECT_EQ(arrived(1), QStringList{"QUIT<-->"});
    QStringList logged;
    for (const QJsonObject &record : reportlog::since(mark, QStringLiteral("CMD")))
        logged << record.value("content").toObject().value("cmdArgv").toString().left(8);
    EXPECT_EQ(logged, (QStringList{"RE_PUSH", "START_LO", "QUIT"}));
}

TEST_F(PusherLink, SetValuesJson)
{
    const QString saved = WireLink::client_serverIp;
    const struct
    {
        qint64 diff;
        const char *address;
    } cases[] = {{-1250, "https://127.0.0.1:8443"}, {0, ""}, {9000000000LL, "host\"with a quote"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        WireLink::client_serverIp = QString::fromLatin1(c.address);
        const int before = peer->commands().size();
        link()->notifyPusherSetValues(c.diff);
        const QStringList sent = peer->waitCommands(before, 1);
        ASSERT_EQ(sent.size(), 1);
        const QByteArray json = link()->lastSetValuesMessage();
        EXPECT_EQ(sent.first(), QStringLiteral("PUSHER_RECEIVE_JSON_DATA<****>%1<-->").arg(QString::fromUtf8(json)));
        const QJsonObject message = QJsonDocument::fromJson(json).object();
        EXPECT_EQ(message.value("msg_type").toString(), "set_values");
        const QJsonObject data = message.value("data").toObject();
        EXPECT_EQ(qint64(data.value("diff_time_msc").toDouble()), c.diff);
        EXPECT_EQ(data.value("http_server_ip").toString(), QString::fromLatin1(c.address));
    }
    // The member order and the blank behind the first member's comma.
    EXPECT_TRUE(link()->lastSetValuesMessage().startsWith("{\"msg_type\":\"set_values\",\"data\":{\"diff_time_msc\":9000000000, \"http_server_ip\":"));
    WireLink::client_serverIp = saved;
}

TEST_F(PusherLink, RepliesBecomeOneSignalEach)
{
    QSignalSpy spy(link(), &PusherHelper::tavoraReceivePusherCmd);
    peer->reply("update_network_status<****>3<****>1200<-->update_network_status<****>2<****>45<-->");
    ASSERT_TRUE(testsupport::waitUntil([&] { return spy.size() >= 2; }));
    EXPECT_EQ(spy.at(0).at(0).toString(), "update_network_status<****>3<****>1200");
    EXPECT_EQ(spy.at(1).at(0).toString(), "update_network_status<****>2<****>45");
    // A message without its terminator comes as it is.
    peer->reply("update_network_status<****>1");
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.at(2).at(0).toString(), "update_network_status<****>1");
}

// A pusher that comes up after the program asked for recording and pushing is told both.
TEST(PusherReplay, LateConnectionIsBroughtToTheState)
{
    testsupport::PusherPeer peer(false);
    setIni("/recoder/enable", 1);
    setIni("/recoder/use-local-record", 1);
    setRoom(3, "1001", "live-9");
    setClass(GlobalEnum::ClassTypeOpen, GlobalEnum::RecordingWindow, QRect(0, 0, 640, 480));
    PusherHelper *link = PusherHelper::getInstance();
    link->notifyPusherRecordVideoOrNot(true);
    link->notifyPusherStartPushOrNot(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return link->isPushing(); }));
    EXPECT_FALSE(link->isConnected());
    ASSERT_TRUE(peer.listen());
    const QString fields = QStringLiteral("live-9<****>0<****>0<****>0<****>640<****>480<****>1<****>0<-->");
    EXPECT_EQ(peer.waitCommands(0, 3),
              (QStringList{"SET_LOG_INFO<****>3<****>1001<****>3<****>live-9<-->", "START_LOCAL_RECORD_VIDEO<****>" + fields,
                           "START_PUSH<****>" + fields}));
    setIni("/recoder/use-local-record", QVariant());
}

// "/recoder/enable" not 1 when the link is made: no connection for the whole run.
TEST(PusherInert, NeverConnects)
{
    testsupport::PusherPeer peer;
    setIni("/recoder/enable", 0);
    PusherHelper *link = PusherHelper::getInstance();
    setIni("/recoder/enable", 1);
    link->writeToPusher(QStringLiteral("QUIT"));
    // Three connection periods pass.
    testsupport::waitUntil([&] { return peer.hasClient(); }, 1600);
    EXPECT_FALSE(peer.hasClient());
    EXPECT_FALSE(link->isConnected());
    EXPECT_TRUE(peer.commands().isEmpty());
}
