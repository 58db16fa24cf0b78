// The class statistics against the classroom service's HTTPS side (TLS verified against its CA,
// the signs checked with its signing key): samples sent as the RTC partner sends them, posted in
// batches; once end to end from a real partner in a channel; the open class's network log from the
// pusher's status at a pusher server of the test's own. One service a process (the client takes
// the CA once); each suite is a process of its own.
#include "staticmediator.h"
#include "videopartneragora.h"

#include <video/agoraquality.h>
#include <video/staticcommand.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <mirrow/mirrow.h>
#include <pulsekit/facade.h>
#include <pusherlink/pusherhelper.h>
#include <testsupport/classroomservice.h>
#include <testsupport/pusherpeer.h>
#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <wirelink/joinroominfo.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace {

// Given both to the service and to the program's ini file; the two have to agree for the partner
// to get into the service's room.
const char *const kStatsAppId = "7c2e4a6b8d0f1e3a5c7b9d1f2a4c6e8b";
// This id and the sign key go into one keys file. The posts must carry the id as app_id and be
// signed with the key, which itself must not appear in them.
const QString kStatsKeyAppId = QStringLiteral("app-statistics-test");
const QString kStatsSignKey = QStringLiteral("sign-key-of-the-statistics");
const QString kStatsPath = QStringLiteral("/i/test/rtc-stat");

// Made once in SetUpTestSuite and shared by the tests of the process, which separate their own
// requests by a reset or a sequence number.
std::unique_ptr<ClassroomService> g_statsService;

// Ends the service while the application object still exists.
class StopStatsService : public ::testing::Environment
{
public:
    void TearDown() override { g_statsService.reset(); }
};
// The variable exists for its initialiser, which registers the environment before main runs.
// Googletest owns the object and deletes it, so it must not be freed here.
const auto *const g_stopStats = ::testing::AddGlobalTestEnvironment(new StopStatsService);

// A null value removes the key, so a test can also check the program's default; 0 or an empty
// setting is written like other values. The sync writes the change out at once for readers of the
// file.
void setStatsIni(const QString &key, const QVariant &value)
{
    QSettings *ini = CoreKit::Instance()->globalSettings();
    if (value.isNull())
        ini->remove(key);
    else
        ini->setValue(key, value);
    ini->sync();
}

// The record is on the heap because its ownership passes to whoever takes the notification. The
// uid is not set here; the content check expects it to be posted as 0.
AgoraNetworkQuality *networkSample(qint64 gatherTime, int tx = 1, int rx = 2)
{
    auto *sample = new AgoraNetworkQuality;
    sample->txQuality = tx;
    sample->rxQuality = rx;
    sample->gatherTime = gatherTime;
    return sample;
}

AgoraAudioQuality *audioSample(qint64 gatherTime)
{
    auto *sample = new AgoraAudioQuality;
    // These four values come back unchanged in the log_body that the batch test compares.
    sample->uid = 2001;
    sample->quality = 1;
    sample->delay = 30;
    sample->lost = 2;
    sample->gatherTime = gatherTime;
    return sample;
}

// What the partner sends: the notification with the heap record, which its taker deletes.
template <class Sample>
void sendSample(const char *name, Sample *sample)
{
    // The record may be gone when this returns, so a caller must not keep the pointer.
    Facade::getInstance()->sendNotification(QString::fromLatin1(name), sample);
}

QStringList fieldNames(const QJsonObject &post)
{
    // The service keeps a form as an array of [name, value] pairs, so the names come out in the
    // order they were sent, with repeats. [["app_id","a"],["sign","s"]] gives app_id, sign.
    QStringList names;
    for (const QJsonValue &field : post.value(QStringLiteral("fields")).toArray())
        names << field.toArray().at(0).toString();
    return names;
}

QString fieldValue(const QJsonObject &post, const QString &name)
{
    for (const QJsonValue &field : post.value(QStringLiteral("fields")).toArray()) {
        if (field.toArray().at(0).toString() == name)
            return field.toArray().at(1).toString();
    }
    // A missing field gives a null string, which compares equal to an empty value; where the
    // difference matters, fieldNames shows whether the field was sent.
    return QString();
}

QList<qint64> gatherTimes(const QJsonObject &post)
{
    QList<qint64> times;
    for (const QJsonValue &entry : post.value(QStringLiteral("content")).toArray())
        times << qint64(entry.toObject().value(QStringLiteral("gather_time")).toDouble());
    return times;
}

QStringList logTypes(const QJsonObject &post)
{
    QStringList types;
    for (const QJsonValue &entry : post.value(QStringLiteral("content")).toArray())
        types << entry.toObject().value(QStringLiteral("log_type")).toString();
    // A batch of one kind shrinks to a single name, so a comparison with a one-element list also
    // proves that no other kind was mixed in.
    types.removeDuplicates();
    return types;
}

} // namespace

class StatisticsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString folder = reportlog::appFolder();
        QFile keys(folder + QStringLiteral("/keys.ini"));
        ASSERT_TRUE(keys.open(QIODevice::WriteOnly | QIODevice::Truncate));
        keys.write(QStringLiteral("[keys]\n0=%1\n1=%2\n").arg(kStatsKeyAppId, kStatsSignKey).toUtf8());
        // Closed before the service starts, so that the file is complete on disk when its path is
        // handed over.
        keys.close();
        g_statsService = std::make_unique<ClassroomService>();
        QString error;
        ASSERT_TRUE(g_statsService->start(&error, {QStringLiteral("--ca-dir"), folder + QStringLiteral("/ca"), QStringLiteral("--keys-file"),
                                                   keys.fileName(), QStringLiteral("--stats-path"), kStatsPath,
                                                   QStringLiteral("--rtc-app-id"), QString::fromLatin1(kStatsAppId)}))
            << error.toStdString();
        // The port is known only once the service has started, and the variable has to be set
        // before a partner joins.
        qputenv("TAVORA_RTC_ROOM", "127.0.0.1:" + QByteArray::number(g_statsService->rtcPort()));
        setStatsIni(QStringLiteral("/agora/appid"), QString::fromLatin1(kStatsAppId));
    }

    void SetUp() override
    {
        // Written before each test because a test may change the path, the class type or the
        // service's answers, and these settings outlive it.
        setStatsIni(QStringLiteral("/http/domain"), g_statsService->httpsUrl());
        setStatsIni(QStringLiteral("/http/ag_log_st"), kStatsPath);
        JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
        room->live_id = QStringLiteral("live-stats");
        room->user_id = QStringLiteral("1001");
        room->user_type = 3;
        DataSingleton::Instance()->setLocalIp(QStringLiteral("10.1.2.3"));
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
        // The tests count posts from zero and one of them forces an error status, so this has to
        // come before a sample is sent.
        control(QStringLiteral("https_reset"));
        // As the start command makes it.
        StaticCommand command;
        command.excute(nullptr);
        // The command registers the mediator and returns nothing, so it is fetched by name. The
        // cast gives null for an object of another type, and the assertion then stops the test
        // before it is used.
        mediator = dynamic_cast<StaticMediator *>(Facade::getInstance()->retrieveMediator(QStringLiteral("StaticMediator")));
        ASSERT_NE(mediator, nullptr);
    }

    void TearDown() override
    {
        // Taken out of the facade first, then deleted, so that the facade does not hold a pointer
        // to a freed object. The next test registers a new one.
        Facade::getInstance()->removeMediator(QStringLiteral("StaticMediator"));
        delete mediator;
        mediator = nullptr;
    }

    static QJsonObject control(const QString &cmd, const QJsonObject &args = {})
    {
        const QJsonObject answer = g_statsService->call(cmd, args);
        // EXPECT and not ASSERT, because an ASSERT may only stand in a function that returns void.
        EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
            << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
        return answer;
    }

    // The posts of the kind ("statistics" or "network_log") the service kept, once there are count.
    static QList<QJsonObject> posts(const QString &kind, int count = 0, int timeoutMs = 10000)
    {
        // With a count of 0 the first answer is enough, so posts(kind) is a snapshot. At the
        // timeout the list is returned as it is, possibly too short, and with late extras it can
        // be longer than count; callers therefore check the size themselves.
        QList<QJsonObject> found;
        testsupport::waitUntil([&] {
            // Every answer holds the whole list again; without the clear, repeated polls would add
            // the same posts several times.
            found.clear();
            for (const QJsonValue &post : control(QStringLiteral("quality_posts"), {{QStringLiteral("kind"), kind}}).value(kind).toArray())
                found << post.toObject();
            return found.size() >= count;
        }, timeoutMs);
        return found;
    }

    // The HTTPS requests to the path from `since` on.
    static int requestsTo(const QString &path, int since)
    {
        return g_statsService
            ->events({{QStringLiteral("event"), QStringLiteral("https_request")}, {QStringLiteral("path"), path}}, since)
            .size();
    }

    static void idle(int ms)
    {
        // The condition does not come true, so the wait lasts the full time. It stands before
        // checks that nothing was posted, giving an unwanted post time to arrive.
        testsupport::waitUntil([] { return false; }, ms);
    }

    StaticMediator *mediator = nullptr;
};

// Adds nothing to the base; it gives these tests a suite name of their own, and so a process of
// their own.
class StatisticsPosts : public StatisticsTest
{
};

TEST_F(StatisticsPosts, BatchesOfFiveOldestFirstNetworkAndAudioApart)
{
    // Four of each wait; a local video sample is deleted and posts nothing.
    for (int i = 1; i <= 4; ++i) {
        // Network stamps end in 001 to 004 and audio stamps in 101 to 104, so a sample that landed
        // in the wrong batch would be seen by its time.
        sendSample("agora_network_quality", networkSample(1700000000000 + i));
        sendSample("agora_audio_quality", audioSample(1700000000100 + i));
        sendSample("agora_local_video_stats", new AgoraVideoStats);
    }
    // Checked without waiting: sending the notification puts the sample into its queue before the
    // call returns.
    EXPECT_EQ(mediator->waitingNetworkSamples(), 4);
    EXPECT_EQ(mediator->waitingAudioSamples(), 4);
    idle(1000);
    EXPECT_TRUE(posts(QStringLiteral("statistics")).isEmpty());

    // The fifth network sample: one batch of the five network samples, oldest first.
    sendSample("agora_network_quality", networkSample(1700000000005));
    // The queue is empty as soon as the fifth sample is taken, before the service has answered.
    // The four audio samples are untouched, as the audio batch below shows.
    EXPECT_EQ(mediator->waitingNetworkSamples(), 0);
    QList<QJsonObject> kept = posts(QStringLiteral("statistics"), 1);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(gatherTimes(kept[0]), (QList<qint64>{1700000000001, 1700000000002, 1700000000003, 1700000000004, 1700000000005}));
    EXPECT_EQ(logTypes(kept[0]), QStringList{"onNetworkQuality"});

    // The fifth audio sample: the audio batch on its own.
    sendSample("agora_audio_quality", audioSample(1700000000105));
    kept = posts(QStringLiteral("statistics"), 2);
    ASSERT_EQ(kept.size(), 2);
    // The network batch had reached the service before the fifth audio sample was sent, so the
    // positions 0 and 1 in the list are certain.
    EXPECT_EQ(gatherTimes(kept[1]), (QList<qint64>{1700000000101, 1700000000102, 1700000000103, 1700000000104, 1700000000105}));
    EXPECT_EQ(logTypes(kept[1]), QStringList{"onAudioQuality"});
    EXPECT_EQ(kept[1].value(QStringLiteral("content")).toArray().first().toObject().value(QStringLiteral("log_body")).toObject(),
              (QJsonObject{{"uid", 2001}, {"quality", 1}, {"delay", 30}, {"lost", 2}}));
    EXPECT_EQ(mediator->waitingAudioSamples(), 0);
    idle(800);
    EXPECT_EQ(posts(QStringLiteral("statistics")).size(), 2) << "one post a batch";
}

TEST_F(StatisticsPosts, TheFormIsSignedAsTheServiceChecksIt)
{
    for (int i = 1; i <= 5; ++i)
        sendSample("agora_network_quality", networkSample(1700000000010 + i, i % 3, 2));
    const QList<QJsonObject> kept = posts(QStringLiteral("statistics"), 1);
    ASSERT_EQ(kept.size(), 1);
    const QJsonObject post = kept.first();
    EXPECT_TRUE(post.value(QStringLiteral("sign_ok")).toBool()) << post.value(QStringLiteral("error")).toString().toStdString();
    // The order counts here as well as the names, with the sign as the last field.
    EXPECT_EQ(fieldNames(post), (QStringList{"app_id", "timestamp", "device_type", "live_id", "user_id", "user_type", "ip",
                                             "content", "sign"}));
    EXPECT_EQ(fieldValue(post, "app_id"), kStatsKeyAppId);
    EXPECT_EQ(fieldValue(post, "device_type"), QStringLiteral("pc"));
    EXPECT_EQ(fieldValue(post, "live_id"), QStringLiteral("live-stats"));
    EXPECT_EQ(fieldValue(post, "user_id"), QStringLiteral("1001"));
    EXPECT_EQ(fieldValue(post, "user_type"), QStringLiteral("3"));
    EXPECT_EQ(fieldValue(post, "ip"), QStringLiteral("10.1.2.3"));
    // The timestamp is in milliseconds; a minute's tolerance accepts a slow run but not a value in
    // seconds.
    EXPECT_NEAR(fieldValue(post, "timestamp").toDouble(), double(QDateTime::currentMSecsSinceEpoch()), 60000);
    EXPECT_FALSE(fieldValue(post, "sign").contains(kStatsSignKey)) << "the sign, never the key";
    // The content as it was sent: compact, the keys in ascending order.
    EXPECT_EQ(fieldValue(post, "content").left(110),
              QStringLiteral("[{\"gather_time\":1700000000011,\"log_body\":{\"rxQuality\":2,\"txQuality\":1,\"uid\":0},"
                             "\"log_type\":\"onNetworkQuality\"},{\"gather")
                  .left(110));
    EXPECT_FALSE(fieldValue(post, "content").contains(QLatin1Char(' ')));
    EXPECT_FALSE(fieldValue(post, "content").contains(QLatin1Char('\n')));
}

TEST_F(StatisticsPosts, TheAddressComesFromTheIni)
{
    // Only requests numbered from here on are counted, so the ones of earlier tests do not disturb
    // the check for exactly one.
    const int since = g_statsService->nextSeq();
    setStatsIni(QStringLiteral("/http/ag_log_st"), QStringLiteral("/i/elsewhere/rtc-stat"));
    for (int i = 1; i <= 5; ++i)
        sendSample("agora_network_quality", networkSample(i));
    EXPECT_TRUE(testsupport::waitUntil([&] { return requestsTo(QStringLiteral("/i/elsewhere/rtc-stat"), since) == 1; }));
    EXPECT_TRUE(posts(QStringLiteral("statistics")).isEmpty()) << "not at the statistics path";

    // Read at every post: back at the service's path.
    setStatsIni(QStringLiteral("/http/ag_log_st"), kStatsPath);
    for (int i = 1; i <= 5; ++i)
        sendSample("agora_network_quality", networkSample(10 + i));
    // Waiting for this post also makes sure that its request is over before the next sequence
    // number is taken.
    EXPECT_EQ(posts(QStringLiteral("statistics"), 1).size(), 1);
    // The reply is not read: a refused post is lost, nothing is sent again.
    control(QStringLiteral("https_force"), {{QStringLiteral("path"), kStatsPath}, {QStringLiteral("status"), 500}});
    // Taken after the batch above, which went to the same path, so that only the refused request
    // and a possible repeat are counted.
    const int refused = g_statsService->nextSeq();
    for (int i = 1; i <= 5; ++i)
        sendSample("agora_network_quality", networkSample(20 + i));
    EXPECT_TRUE(testsupport::waitUntil([&] { return requestsTo(kStatsPath, refused) == 1; }));
    idle(1500);
    EXPECT_EQ(requestsTo(kStatsPath, refused), 1);
}

// A real partner in the service's RTC room with a simulated student: its samples, as the engine
// reports them, reach the service as signed batches.
class StatisticsEndToEnd : public StatisticsTest
{
};

TEST_F(StatisticsEndToEnd, APartnerInAChannel)
{
    // Has to be the channel the partner joins by itself, here live-stats-communication; in another
    // channel the student would not be heard and no audio samples would come.
    const QString channel = Mirrow::getInstance()->m_pJoinRoomInfo->live_id + QStringLiteral("-communication");
    VideoPartnerAgora partner;
    partner.init();
    ASSERT_TRUE(partner.join());
    partner.becomeBroadcaster();
    // The student sends a tone and no video, so the partner has sound to rate and audio samples
    // are produced.
    control(QStringLiteral("rtc_join"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), 2001},
                                         {QStringLiteral("video"), QStringLiteral("none")}, {QStringLiteral("audio"), QStringLiteral("tone")}});
    QList<QJsonObject> kept;
    // Each kind needs five samples before its first batch goes out, and the engine sets the pace,
    // hence the long limit.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        kept = posts(QStringLiteral("statistics"));
        QStringList types;
        for (const QJsonObject &post : kept)
            types << logTypes(post);
        return types.contains(QStringLiteral("onNetworkQuality")) && types.contains(QStringLiteral("onAudioQuality"));
    }, 45000)) << "no batch of each kind";
    // The posts are already copied into kept, so the partner can leave before they are checked.
    partner.release();
    for (const QJsonObject &post : kept) {
        EXPECT_TRUE(post.value(QStringLiteral("sign_ok")).toBool());
        const QJsonArray entries = post.value(QStringLiteral("content")).toArray();
        ASSERT_EQ(entries.size(), 5);
        QList<qint64> times = gatherTimes(post);
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "oldest first";
        const QJsonObject body = entries.first().toObject().value(QStringLiteral("log_body")).toObject();
        // Each batch holds one kind, so the first entry's body shows which keys to expect: what is
        // not audio is taken to be network, whose uid is 0.
        if (logTypes(post) == QStringList{"onAudioQuality"}) {
            EXPECT_EQ(body.keys(), (QStringList{"delay", "lost", "quality", "uid"}));
            EXPECT_EQ(body.value(QStringLiteral("uid")).toInt(), 2001) << "what the teacher hears of the student";
        } else {
            EXPECT_EQ(body.keys(), (QStringList{"rxQuality", "txQuality", "uid"}));
            EXPECT_EQ(body.value(QStringLiteral("uid")).toInt(), 0);
        }
    }
}

// The pusher's network status: a server "pusher" of the test's own plays the pusher.
class StatisticsPusher : public StatisticsTest
{
protected:
    // Hides the base's function of the same name, so the base has to be called explicitly, and
    // first: it starts the service and writes the settings used here.
    static void SetUpTestSuite()
    {
        StatisticsTest::SetUpTestSuite();
        pusher = std::make_unique<testsupport::PusherPeer>();
        setStatsIni(QStringLiteral("/recoder/enable"), 1);
        // Both ends have to agree: the program's side reports a connection and the test's server
        // has seen a client. With only one of them, a first message could be lost.
        ASSERT_TRUE(testsupport::waitUntil([] { return PusherHelper::getInstance()->isConnected() && pusher->hasClient(); }));
    }
    static void TearDownTestSuite() { pusher.reset(); }

    static std::unique_ptr<testsupport::PusherPeer> pusher;
};

// A static data member that is not inline needs this definition outside the class; it stays empty
// until the suite's set-up fills it.
std::unique_ptr<testsupport::PusherPeer> StatisticsPusher::pusher;

TEST_F(StatisticsPusher, TheNetworkLogOfTheOpenClassForEveryAcceptedStatus)
{
    // SetUp has chosen the other class type, so this has to come after it and before the first
    // status.
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOpen);
    // Before "app_started" the mediator does not listen.
    pusher->reply("update_network_status<****>3<****>900<-->");
    idle(1000);
    EXPECT_TRUE(posts(QStringLiteral("network_log")).isEmpty());
    // The status is static and does not belong to one mediator; it is still 0 here because nothing
    // in this process has taken a status yet.
    EXPECT_EQ(StaticMediator::pusherStatus().bandwidth, 0);

    // Started twice (a second login): still one post a status.
    Facade::getInstance()->sendNotification(QStringLiteral("app_started"), nullptr);
    Facade::getInstance()->sendNotification(QStringLiteral("app_started"), nullptr);
    const qint64 mark = reportlog::mark();
    // One message ends at <-->, and <****> separates its parts, so this reply holds two statuses.
    // Type 3 sets the bandwidth to 620, type 1 the loss from 0.29, then type 2 the delay to 85;
    // type 9 changes nothing but still causes a post. That makes four posts.
    pusher->reply("update_network_status<****>3<****>620<-->update_network_status<****>1<****>0.29<-->");
    pusher->reply("update_network_status<****>2<****>85<-->update_network_status<****>9<****>1<-->");
    // Not a status: nothing.
    pusher->reply("update_network_status<****>1<-->push_started<-->");
    // First waits for the four, then idles and reads again, so that a fifth from the second
    // "app_started" would be noticed.
    QList<QJsonObject> logs = posts(QStringLiteral("network_log"), 4);
    idle(1000);
    logs = posts(QStringLiteral("network_log"));
    ASSERT_EQ(logs.size(), 4);
    QStringList values;
    for (const QJsonObject &log : logs) {
        EXPECT_TRUE(log.value(QStringLiteral("sign_ok")).toBool()) << log.value(QStringLiteral("error")).toString().toStdString();
        // Apart from the sign at the end the names are in alphabetical order, unlike those of the
        // statistics form.
        EXPECT_EQ(fieldNames(log), (QStringList{"app_id", "band_width", "ip", "live_id", "log_type", "packet_lost", "timestamp",
                                                "user_id", "sign"}));
        EXPECT_EQ(fieldValue(log, "log_type"), QStringLiteral("public-class"));
        EXPECT_EQ(fieldValue(log, "app_id"), kStatsKeyAppId);
        values << fieldValue(log, "band_width") + QLatin1Char('/') + fieldValue(log, "packet_lost");
    }
    // The delay is kept, not sent; another type posts the values as they are. (The posts go
    // side by side: the service may get them in another order.)
    values.sort();
    // The first post goes out before a loss is known, hence 620/0; the other three carry the loss
    // as a whole percentage. 0.29 is expected as 28 and not 29: as a double, 0.29 * 100 lies just
    // below 29, and cutting off the fraction gives 28.
    EXPECT_EQ(values, (QStringList{"620/0", "620/28", "620/28", "620/28"}));
    EXPECT_EQ(StaticMediator::pusherStatus().delay, 85);
    const QList<QJsonObject> records =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("HTTP")), QStringLiteral("StaticMediator::sendOpenClassNetworkStatus"));
    // One record for each post, so the log too would show a post made twice.
    ASSERT_EQ(records.size(), 4);
    const QJsonObject record = records.last().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(record.value(QStringLiteral("httpurl")).toString(),
              g_statsService->httpsUrl(QStringLiteral("/i/live-monitor/api/v1/public-class/teacher-netlog")));
    EXPECT_EQ(record.value(QStringLiteral("httpSign")).toString(), QStringLiteral("send_open_class_sign"));

    // Outside the open class the status is kept but not posted.
    DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
    pusher->reply("update_network_status<****>3<****>700<-->");
    // Waiting for the new value proves that the message was taken; only then does the unchanged
    // number of posts mean that it was held back.
    EXPECT_TRUE(testsupport::waitUntil([] { return StaticMediator::pusherStatus().bandwidth == 700; }));
    idle(1000);
    EXPECT_EQ(posts(QStringLiteral("network_log")).size(), 4);
    // The pusher's statuses must not end up among the batches of quality samples.
    EXPECT_TRUE(posts(QStringLiteral("statistics")).isEmpty());
}
