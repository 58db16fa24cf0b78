// The RTC partner against the classroom service's RTC room: joining the room's channel as
// audience with the user id, its signals on the GUI thread, frames, mutes, devices, the joined
// users, screen sharing and a lost connection.
#include "videofixture.h"

#include "agoramediaobserver.h"
#include "agorartcengine.h"
#include "videopartneragora.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRect>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

using namespace videotest;

namespace {

bool calledOnGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A partner initialised, joined and seen in the channel.
struct Joined
{
    std::unique_ptr<VideoPartnerAgora> partner = std::make_unique<VideoPartnerAgora>();
    int roomJoined = 0;
    int joinedUid = -1;
    bool joinedOnGui = false;

    // init comes first because join needs an engine. Construction alone does not join, which
    // leaves a test time to connect its own receivers or open a log before anything happens in the
    // channel.
    Joined()
    {
        partner->init();
        // A direct connection runs the lambda in whichever thread emits the signal, so joinedOnGui
        // is a real measurement. A queued one would move the call to the partner's thread and the
        // answer would say nothing about the emitter.
        QObject::connect(partner.get(), &VideoPartnerBase::roomJoined, partner.get(), [this](int uid) {
            ++roomJoined;
            joinedUid = uid;
            joinedOnGui = calledOnGuiThread();
        }, Qt::DirectConnection);
    }
    bool join()
    {
        // False means either that the partner refused at once or that no roomJoined came within
        // ten seconds. The counter runs on for the life of the object, so after a first success a
        // further call is decided by what join() returns.
        return partner->join() && testsupport::waitUntil([&] { return roomJoined > 0; }, 10000);
    }
};

QStringList withoutQueries(const QStringList &calls)
{
    // The tests compare whole call lists, so the interface queries are dropped and the remaining
    // order is kept.
    QStringList result;
    for (const QString &line : calls) {
        if (!line.startsWith(QStringLiteral("api queryInterface")))
            result.append(line);
    }
    return result;
}

// Runs the event loop until a timer of that many ms fires: every timer of the GUI thread started
// before with a shorter interval has fired by then.
void runTimersFor(int ms)
{
    bool fired = false;
    QTimer::singleShot(ms, [&] { fired = true; });
    // The limit is only a guard against a hang: for 2500 ms the wait may last 62500 ms, but it
    // ends as soon as the timer has fired.
    testsupport::waitUntil([&] { return fired; }, ms + 60000);
}

} // namespace

class Partner : public RoomTest
{
};

TEST_F(Partner, JoinsAsAudienceWithTheUserId)
{
    const QString channel = enterAs(QStringLiteral("1002"));
    // The mark is taken before the partner exists, so flags reported by earlier tests stay out of
    // the count below.
    const qint64 mark = reportlog::mark();
    Joined joined;
    LayerLog log;
    ASSERT_TRUE(joined.join());
    EXPECT_TRUE(joined.joinedOnGui) << "the wrapper's signals are taken on the GUI thread";
    EXPECT_EQ(joined.joinedUid, 1002);
    EXPECT_EQ(joined.partner->uid(), 1002u);
    EXPECT_TRUE(joined.partner->isInChannel());

    const QStringList calls = log.calls();
    const int role = calls.indexOf(QStringLiteral("api setClientRole(2, null) = 0"));
    const int join = calls.indexOf(QStringLiteral("api joinChannel(null, \"%1\", null, 1002) = 0").arg(channel));
    // indexOf gives -1 for a missing line, and -1 would satisfy "role before join" below. Both
    // positions are therefore asserted before they are compared.
    ASSERT_GE(role, 0) << calls.join('\n').toStdString();
    ASSERT_GE(join, 0) << calls.join('\n').toStdString();
    EXPECT_LT(role, join) << "audience before the join";
    EXPECT_EQ(calls.indexOf(QStringLiteral("api setChannelProfile(1) = 0")), role + 1);
    EXPECT_EQ(members(channel).at(1002).value(QStringLiteral("role")).toInt(), 2) << "the room saw an audience";

    const auto flags = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                               QStringLiteral("VideoPartnerAgora::onJoinChannelSucess"));
    // Exactly one flag is expected, and the assertion also protects the first() that follows from
    // an empty list.
    ASSERT_EQ(flags.size(), 1);
    const QJsonObject content = flags.first().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("channel")).toString(), channel);
    EXPECT_EQ(content.value(QStringLiteral("uid")).toInt(), 1002);
    EXPECT_TRUE(content.contains(QStringLiteral("elapsed")));

    // release gives up the uid as well as the engine. The partner object itself stays usable:
    // another init is enough to join again.
    joined.partner->release();
    EXPECT_EQ(joined.partner->uid(), 0u);
    EXPECT_FALSE(joined.partner->join()) << "no engine after release";
    joined.partner->init();
    EXPECT_TRUE(joined.join()) << "init again after release";
}

TEST_F(Partner, UserIdsAndTheUidJoined)
{
    struct Case
    {
        const char *userId;
        bool joins;
        const char *requested;   // the uid asked for in the layer's log
    };
    // "teacher-7" is no number and 4294967296 is 2^32, one more than a 32-bit uid can hold. Both
    // are requested as uid 0, which leaves the choice to the room. An empty id is refused, though
    // the role has already been set by then.
    const Case cases[] = {{"teacher-7", true, "0"}, {"4294967296", true, "0"}, {"", false, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userId);
        const QString channel = enterAs(QString::fromLatin1(c.userId));
        Joined joined;
        LayerLog log;
        EXPECT_EQ(joined.partner->join(), c.joins);
        const QStringList calls = log.calls();
        EXPECT_TRUE(calls.contains(QStringLiteral("api setClientRole(2, null) = 0")));
        if (!c.joins) {
            EXPECT_TRUE(calls.filter(QStringLiteral("joinChannel")).isEmpty()) << "nothing was joined";
            // This case has no requested uid to compare, and no join signal will come, so the
            // remaining checks do not apply.
            continue;
        }
        EXPECT_TRUE(calls.contains(QStringLiteral("api joinChannel(null, \"%1\", null, %2) = 0").arg(channel, c.requested)));
        ASSERT_TRUE(testsupport::waitUntil([&] { return joined.roomJoined > 0; }, 10000));
        EXPECT_NE(joined.partner->uid(), 0u) << "the room's choice";
        // The signal carries the uid as int. One above 2147483647 arrives negative, for instance
        // 3000000000 as -1294967296, and the cast brings back the same unsigned value.
        EXPECT_EQ(joined.partner->uid(), static_cast<uint>(joined.joinedUid));
        EXPECT_EQ(members(channel).count(joined.partner->uid()), 1u);
    }
}

TEST_F(Partner, FramesOnTheVideoThreadAndASecondJoinAddsNoConnection)
{
    const QString channel = enterAs(QStringLiteral("1002"));
    Joined joined;
    FrameCounter frames;
    // The direct connection makes take run in the emitting thread, which the thread check below
    // relies on.
    QObject::connect(joined.partner.get(), &VideoPartnerBase::videoFrame, &frames, &FrameCounter::take, Qt::DirectConnection);
    ASSERT_TRUE(joined.join());
    // The engine's frames, counted where the partner takes them.
    QMutex mutex;
    // The engine's video thread raises this count while the test thread reads it, hence the mutex.
    // The receiver is connected before the student is added, so it starts from zero together with
    // the FrameCounter's tally for 2001.
    int engineFrames = 0;
    QObject::connect(joined.partner->engine()->mediaObserver(), &AgoraMediaObserver::sigRenderVideoFrame, &frames,
                     [&](uint, agora::media::IVideoFrameObserver::VideoFrame &) {
                         QMutexLocker lock(&mutex);
                         ++engineFrames;
                     },
                     Qt::DirectConnection);
    // If a refused join connected the frame signal again, each engine frame would be handed on
    // twice: 40 engine frames would count as 80 in the comparison at the end.
    EXPECT_FALSE(joined.partner->join()) << "already in the channel: the engine refuses";
    EXPECT_FALSE(joined.partner->rejoin());

    addStudent(channel, 2001, QStringLiteral("#0000ff"), QStringLiteral("silence"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return frames.count(QStringLiteral("2001")) >= 10; }, 15000));
    const KXVideoFrame last = frames.last(QStringLiteral("2001"));
    EXPECT_EQ(last.width(), 320);
    EXPECT_EQ(last.height(), 180);
    // Pure blue, #0000ff, is Y 41, U 240, V 110 in limited-range BT.601. The comparison allows a
    // tolerance because the picture has been through a video codec's kind of conversion.
    EXPECT_TRUE(near(centreOf(last), {41, 240, 110})) << "blue";
    EXPECT_TRUE(frames.offGuiThreadOnly()) << "frames are handed on on the engine's video thread";

    // Broadcasting, the local camera's frames come under the local user id.
    EXPECT_EQ(joined.partner->becomeBroadcaster(), 0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return frames.count(QStringLiteral("1002")) >= 3; }, 15000));

    // Once frames stop, each engine frame was handed on once.
    joined.partner->leave();
    // Starting at -1 makes the first poll differ from any real count, so the quiet period is timed
    // from that poll.
    int settled = -1;
    QElapsedTimer still;
    still.start();
    // Frames may still be under way when leave returns. Each poll that sees a new count restarts
    // the clock, and the wait ends only after more than 800 ms without a change.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QMutexLocker lock(&mutex);
        if (engineFrames != settled) {
            settled = engineFrames;
            still.restart();
        }
        return still.elapsed() > 800;
    }, 15000));
    QMutexLocker lock(&mutex);
    // The local camera's frames were tallied under 1002 and do not come through the engine signal
    // counted here, so the engine's total has to match the tally of 2001 alone.
    EXPECT_EQ(frames.count(QStringLiteral("2001")), engineFrames);
}

TEST_F(Partner, MutesOnlyForTheLocalUid)
{
    enterAs(QStringLiteral("1002"));
    Joined joined;
    ASSERT_TRUE(joined.join());
    struct Case
    {
        const char *name;
        std::function<void(VideoPartnerAgora &)> call;
        // This is the complete list of calls expected in the layer's log; an empty one means that
        // nothing reached the engine.
        QStringList lines;
    };
    // The two mutes take their arguments in opposite order: the audio one has the flag first and
    // the user id last, the video one the user id first and the flag last. The uid in the middle
    // decides: 1002 is the local user and 2001 a remote one.
    const Case cases[] = {
        {"audio of a remote uid", [](VideoPartnerAgora &p) { p.muteLocalAudio(true, 2001, QStringLiteral("2001")); }, {}},
        {"video of a remote uid", [](VideoPartnerAgora &p) { p.muteLocalVideo(QStringLiteral("2001"), 2001, true); }, {}},
        {"the own audio", [](VideoPartnerAgora &p) { p.muteLocalAudio(true, 1002, QStringLiteral("1002")); },
         {QStringLiteral("param setParameters {\"rtc.audio.mute_me\":true,\"che.audio.mute_me\":true} = 0")}},
        {"the own video", [](VideoPartnerAgora &p) { p.muteLocalVideo(QStringLiteral("1002"), 1002, true); },
         {QStringLiteral("param setParameters {\"rtc.video.mute_me\":true,\"che.video.local.send\":false} = 0"),
          QStringLiteral("param setParameters {\"rtc.video.capture\":false,\"che.video.local.capture\":false,"
                         "\"che.video.local.render\":false,\"che.video.local.send\":false} = 0")}},
        {"a remote view cleared", [](VideoPartnerAgora &p) { p.clearVideoView(QStringLiteral("2001"), 2001); }, {}},
        {"the own view cleared", [](VideoPartnerAgora &p) { p.clearVideoView(QStringLiteral("1002"), 1002); },
         {QStringLiteral("api setupLocalVideo(null, 1, 0) = 0")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case keeps the lines of the case before out of the exact comparison.
        LayerLog log;
        c.call(*joined.partner);
        EXPECT_EQ(withoutQueries(log.calls()), c.lines);
    }
}

TEST_F(Partner, RolesAndTheirPreview)
{
    enterAs(QStringLiteral("1002"));
    Joined joined;
    ASSERT_TRUE(joined.join());
    LayerLog log;
    EXPECT_EQ(joined.partner->becomeBroadcaster(), 0);
    // The role change completes after becomeBroadcaster has returned. Waiting for it ensures that
    // the step back starts from a real broadcaster.
    ASSERT_TRUE(log.waitFor(QStringLiteral("role 2 -> 1")));
    EXPECT_EQ(joined.partner->becomeAudience(), 0);
    // Back to audience, the partner unbinds the local preview.
    EXPECT_TRUE(log.waitFor(QStringLiteral("api setupLocalVideo(null, 1, 0) = 0")));
}

class PartnerDevices : public RoomTest
{
protected:
    void SetUp() override
    {
        // The chosen devices are static and shared by all tests, so they are cleared here and
        // again in TearDown.
        DeviceSetting::selectedDevices.clear();
        // The variable is set only around init, so it is in place while this engine starts and
        // does not leak into later tests.
        qputenv("TAVORA_RTC_TEST_DEVICES", "1");
        partner.init();
        qunsetenv("TAVORA_RTC_TEST_DEVICES");
    }
    void TearDown() override { DeviceSetting::selectedDevices.clear(); }

    VideoPartnerAgora partner;
};

TEST_F(PartnerDevices, SetDeviceByType)
{
    struct Case
    {
        int type;
        const char *guid;
        QStringList lines;
    };
    // Types 1, 2 and 3 select camera, speaker and microphone. 0 and 4 lie just outside that range
    // and must call nothing, and neither must an empty guid with a valid type.
    const Case cases[] = {
        {1, "test-camera-blue", {QStringLiteral("api setVideoDevice(\"test-camera-blue\") = 0")}},
        {2, "test-speaker-null", {QStringLiteral("api setPlaybackDevice(\"test-speaker-null\") = 0")}},
        {3, "test-microphone-silence", {QStringLiteral("api setRecordingDevice(\"test-microphone-silence\") = 0")}},
        {0, "test-camera-blue", {}},
        {4, "test-camera-blue", {}},
        {2, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.guid);
        LayerLog log;
        partner.setDevice(c.type, QString::fromLatin1(c.guid));
        EXPECT_EQ(withoutQueries(log.calls()), c.lines);
    }
}

TEST_F(PartnerDevices, ListsInGuidOrder)
{
    const DeviceSetting::DeviceMap lists = partner.deviceLists();
    ASSERT_EQ(lists.keys(), (QList<int>{1, 2, 3}));
    // The list starts with the entry for type 1, hence the index type - 1 below.
    const QString expected[] = {QStringLiteral("test-camera-red"), QStringLiteral("test-speaker-null"),
                                QStringLiteral("test-microphone-tone")};
    for (int type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        const QList<DeviceSetting::Device> devices = lists.value(type);
        QStringList guids;
        for (const DeviceSetting::Device &device : devices) {
            guids.append(device.first);
            EXPECT_FALSE(device.second.isEmpty());
        }
        // Comparing with a sorted copy checks the order without fixing which devices the machine
        // has; only the one expected device per type must be present.
        QStringList sorted = guids;
        sorted.sort();
        EXPECT_EQ(guids, sorted);
        EXPECT_TRUE(guids.contains(expected[type - 1]));
    }
}

TEST_F(PartnerDevices, ApplyDeviceSettingsByIdAndByName)
{
    const DeviceSetting::DeviceMap lists = partner.deviceLists();
    // Looks up a device's display name by its guid, so the table need not spell the names out. An
    // unknown guid gives an empty string.
    auto nameOf = [&](int type, const QString &guid) {
        for (const DeviceSetting::Device &device : lists.value(type)) {
            if (device.first == guid)
                return device.second;
        }
        return QString();
    };
    using Chosen = QMap<int, DeviceSetting::Device>;
    struct Case
    {
        const char *name;
        Chosen chosen;
        QStringList lines;
    };
    // Each choice is a pair of id and name. A non-empty id decides alone, after its "@device:pnp:"
    // prefix is dropped; the name is used only when the id is empty. The last case lists types 3,
    // 1, 2, but a QMap iterates by ascending key, so the calls are expected as 1, 2, 3.
    const Case cases[] = {
        {"nothing chosen", {}, {}},
        {"a camera by its id with the prefix", {{1, {QStringLiteral("@device:pnp:test-camera-blue"), QStringLiteral("any")}}},
         {QStringLiteral("api setVideoDevice(\"test-camera-blue\") = 0")}},
        {"a speaker by its name", {{2, {QString(), nameOf(2, QStringLiteral("test-speaker-null"))}}},
         {QStringLiteral("api setPlaybackDevice(\"test-speaker-null\") = 0")}},
        {"an unknown id keeps the device, whatever the name",
         {{3, {QStringLiteral("gone"), nameOf(3, QStringLiteral("test-microphone-silence"))}}}, {}},
        {"all three, in type order",
         {{3, {QStringLiteral("test-microphone-silence"), QString()}},
          {1, {QStringLiteral("test-camera-red"), QString()}},
          {2, {QString(), nameOf(2, QStringLiteral("test-speaker-null"))}}},
         {QStringLiteral("api setVideoDevice(\"test-camera-red\") = 0"),
          QStringLiteral("api setPlaybackDevice(\"test-speaker-null\") = 0"),
          QStringLiteral("api setRecordingDevice(\"test-microphone-silence\") = 0")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSetting::selectedDevices = c.chosen;
        // The stored lists are emptied for every case, so the comparison at the end proves that
        // applyDeviceSettings filled them, even when nothing was chosen.
        DeviceSetting::instance()->setDeviceMap({});
        LayerLog log;
        partner.applyDeviceSettings();
        EXPECT_EQ(withoutQueries(log.calls()), c.lines);
        EXPECT_EQ(DeviceSetting::instance()->deviceMap(), lists) << "the lists are kept for the settings";
    }
}

class PartnerUsers : public RoomTest
{
};

TEST_F(PartnerUsers, JoinedTwiceRemovedByOneOffline)
{
    const QString channel = enterAs(QStringLiteral("1002"));
    Joined joined;
    QList<QPair<uint, int>> offline;
    QObject::connect(joined.partner.get(), &VideoPartnerAgora::agoraUserOffline, joined.partner.get(),
                     [&](uint uid, int reason) { offline.append({uid, reason}); });
    ASSERT_TRUE(joined.join());
    addStudent(channel, 2001, QStringLiteral("#ff0000"), QStringLiteral("silence"));
    addStudent(channel, 2002, QStringLiteral("#00ff00"), QStringLiteral("silence"));
    // Both students must be in the list before the extra entry is added, or the count of 2001
    // could still be changing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return joined.partner->joinedUsers().size() == 2; }, 10000));
    // The list accepts duplicates, so 2001 now stands in it twice. A single offline signal must
    // remove both entries and leave just 2002.
    joined.partner->addJoinedUser(2001);   // as the first decoded frame does under the six-seat class
    EXPECT_EQ(joined.partner->joinedUsers().count(2001), 2);

    control(QStringLiteral("rtc_leave"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), 2001}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !offline.isEmpty(); }, 10000));
    EXPECT_EQ(offline.first(), qMakePair(2001u, 0));
    EXPECT_EQ(joined.partner->joinedUsers(), QList<uint>{2002});

    joined.partner->release();
    EXPECT_TRUE(joined.partner->joinedUsers().isEmpty());
}

TEST_F(PartnerUsers, ALostConnectionClearsTheInChannelFlag)
{
    // Joined calls init in its constructor, so the variable has to be set before the object is
    // made and can be unset right after.
    qputenv("TAVORA_RTC_LOST_MS", "1500");
    const QString channel = enterAs(QStringLiteral("1002"));
    const qint64 mark = reportlog::mark();
    Joined joined;
    qunsetenv("TAVORA_RTC_LOST_MS");
    ASSERT_TRUE(joined.join());
    // The refusal of 3000 ms is longer than the 1500 ms set above, so the loss is noticed before a
    // new connection can succeed.
    control(QStringLiteral("rtc_close"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), 1002},
                                          {QStringLiteral("refuse_ms"), 3000}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !joined.partner->isInChannel(); }, 15000));
    // The engine comes back by itself: silently towards the partner's holders.
    ASSERT_TRUE(testsupport::waitUntil([&] { return joined.partner->isInChannel(); }, 20000));
    // The automatic return sets the in-channel flag again but emits no second roomJoined, and the
    // uid stays the same. Holders that count or react to roomJoined therefore see one join.
    EXPECT_EQ(joined.roomJoined, 1);
    EXPECT_EQ(joined.partner->uid(), 1002u);
    const auto flags = reportlog::since(mark, QStringLiteral("FLAG"));
    EXPECT_EQ(reportlog::withFunction(flags, QStringLiteral("VideoPartnerAgora::onConnectionLost")).size(), 1);
    EXPECT_EQ(reportlog::withFunction(flags, QStringLiteral("VideoPartnerAgora::onReJoinChannelSucess")).size(), 1);
}

class PartnerScreen : public RoomTest
{
};

TEST_F(PartnerScreen, TheProfileAfterSharing)
{
    enterAs(QStringLiteral("1002"));
    Joined joined;
    ASSERT_TRUE(joined.join());
    // The area and the profile are passed by address, and either may be null independently of the
    // other.
    const QRect area(10, 20, 100, 50);
    const int profile = 30;
    struct Case
    {
        const char *name;
        std::function<bool(VideoPartnerAgora &)> share;
        bool accepted;
        bool profileApplied;
    };
    // A profile is applied with a delay after sharing, not inside the call, so the table states
    // separately whether the call is accepted and whether the profile follows.
    const Case cases[] = {
        {"without a profile", [&](VideoPartnerAgora &p) { return p.shareScreen(0, true, nullptr, nullptr); }, true, false},
        {"with a profile", [&](VideoPartnerAgora &p) { return p.shareScreen(0, true, &area, &profile); }, true, true},
        {"a profile, then none before the time",
         [&](VideoPartnerAgora &p) {
             // The variable dies when the lambda returns, before the delayed profile is due.
             // Changing it to 50 would show up in the log if the partner had kept the pointer, and
             // the second call without a profile must cancel the pending 30.
             int later = profile;
             p.shareScreen(0, true, nullptr, &later);
             later = 50;   // the partner keeps its own copy
             return p.shareScreen(0, false, nullptr, nullptr);
         },
         true, false},
        {"refused", [&](VideoPartnerAgora &p) {
             // A width and height of -5 put the right and bottom edges at -6, left of and above
             // the origin, so the rectangle is invalid and sharing must be refused.
             const QRect inverted(0, 0, -5, -5);
             return p.shareScreen(0, true, &inverted, nullptr);
         }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LayerLog log;
        EXPECT_EQ(c.share(*joined.partner), c.accepted);
        // The wait outlasts the profile's delay. It proves that a cancelled profile really stays
        // away and keeps a pending one from firing into the next case's log.
        runTimersFor(2500);
        EXPECT_EQ(log.calls().contains(QStringLiteral("api setVideoProfile(30, false) = 0")), c.profileApplied);
        // The filter looks for the beginning of the call only, so a profile of 50 is caught
        // whatever its second argument.
        EXPECT_TRUE(log.calls().filter(QStringLiteral("setVideoProfile(50")).isEmpty());
    }
}

// Copying a frame needs neither a room nor an engine, so this suite stands on the plain gtest
// base.
class PartnerFrames : public ::testing::Test
{
};

TEST_F(PartnerFrames, TheCopysPlaneSizes)
{
    struct Case
    {
        int width, height, strideY, strideU, strideV;
    };
    // The sizes cover an even picture, an odd one with three different strides, one too small to
    // have chroma bytes, and an empty one.
    const Case cases[] = {{320, 180, 320, 160, 160}, {321, 181, 352, 176, 192}, {2, 1, 2, 1, 1}, {0, 0, 0, 0, 0}};
    VideoPartnerAgora partner;   // frames need no engine
    FrameCounter frames;
    QObject::connect(&partner, &VideoPartnerBase::videoFrame, &frames, &FrameCounter::take, Qt::DirectConnection);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The engine's planes, each a little longer than the copy takes, with a byte pattern.
        const std::size_t sizes[3] = {std::size_t(c.strideY) * c.height, std::size_t(c.strideU) * c.height / 2,
                                      std::size_t(c.strideV) * c.height / 2};
        std::vector<unsigned char> planes[3];
        for (int p = 0; p < 3; ++p) {
            // The 64 extra bytes also give an empty plane real storage, so the frame's buffer
            // pointers are valid in every case.
            planes[p].resize(sizes[p] + 64);
            // The bytes start at 0, 1 and 2 in the three planes, so swapped planes are noticed.
            // The step of 7 repeats only after 256 bytes, so a shift within that span is noticed
            // too.
            for (std::size_t i = 0; i < planes[p].size(); ++i)
                planes[p][i] = static_cast<unsigned char>(i * 7 + p);
        }
        agora::media::IVideoFrameObserver::VideoFrame frame{};
        frame.width = c.width;
        frame.height = c.height;
        frame.yStride = c.strideY;
        frame.uStride = c.strideU;
        frame.vStride = c.strideV;
        frame.yBuffer = planes[0].data();
        frame.uBuffer = planes[1].data();
        frame.vBuffer = planes[2].data();

        // The call runs on the test's own thread and the connection is direct, so the copy is
        // there when renderVideo returns and no wait is needed. The uid 77 becomes the user id
        // "77".
        partner.renderVideo(77, frame);
        const KXVideoFrame copy = frames.last(QStringLiteral("77"));
        EXPECT_EQ(copy.width(), c.width);
        EXPECT_EQ(copy.height(), c.height);
        for (int p = 0; p < 3; ++p) {
            // The size is asserted first, so that memcmp cannot read beyond a copy that is too
            // short.
            ASSERT_EQ(copy.planeSize(p), sizes[p]) << "plane " << p;
            // An empty plane may have no buffer, and memcmp must not be given a null pointer even
            // for a length of zero.
            if (sizes[p]) {
                EXPECT_EQ(std::memcmp(copy.buffer(p), planes[p].data(), sizes[p]), 0) << "plane " << p;
            }
        }
    }
}
