// The RTC engine wrapper against the classroom service's RTC room: what it calls (the layer's log,
// exactly) and what that does (at the relay and at a peer), its devices, and its callbacks'
// reports and signals.
#include "videofixture.h"

#include "agoramediaobserver.h"
#include "agorartcengine.h"
#include "agorartcengineevent.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <set>
#include <type_traits>

using namespace videotest;

namespace {

// Every parameter operation obtains the parameter interface for its call.
const QString kParameterInterface = QStringLiteral("api queryInterface(3) = 0");

// Asks about the calling thread, so it tells where a signal was emitted only when called from a
// direct connection.
bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What a wrapper's signals told, in order, taken in the GUI thread (queued, as the partner takes
// them), with the threads they were emitted on; the quality records are kept and freed.
class Watcher : public QObject
{
public:
    // Four signals are connected twice. The connections without a type run in this object's
    // thread, so an emission from the engine's thread waits in the event queue until the test lets
    // events run; the direct ones run at once on the emitting thread and just note which it was.
    explicit Watcher(AgoraRtcEngine &engine)
    {
        auto note = [this](const QString &event) {
            m_events.append(event);
        };
        auto thread = [this] {
            // Runs on whatever thread emits, while emittedOffGuiOnly() reads the flags in the GUI
            // thread. Once set, a flag stays set.
            QMutexLocker lock(&m_mutex);
            m_emittedOffGui |= !onGuiThread();
            m_emittedOnGui |= onGuiThread();
        };
        QObject::connect(&engine, &AgoraRtcEngine::joinedChannelSuccess, this, [note](QString channel, uint uid, int) {
            note(QStringLiteral("joined %1 %2").arg(channel).arg(uid));
        });
        QObject::connect(&engine, &AgoraRtcEngine::userJoined, this, [note](uint uid, int) { note(QStringLiteral("userJoined %1").arg(uid)); });
        QObject::connect(&engine, &AgoraRtcEngine::userOffline, this, [note](uint uid, int reason) {
            note(QStringLiteral("userOffline %1 %2").arg(uid).arg(reason));
        });
        QObject::connect(&engine, &AgoraRtcEngine::firstRemoteVideoDecoded, this, [note](uint uid, int w, int h, int) {
            note(QStringLiteral("decoded %1 %2x%3").arg(uid).arg(w).arg(h));
        });
        QObject::connect(&engine, &AgoraRtcEngine::firstRemoteVideoFrame, this, [note](uint uid, int w, int h, int) {
            note(QStringLiteral("frame %1 %2x%3").arg(uid).arg(w).arg(h));
        });
        // Holds the latest total, not a peak, so the tests can watch it fall as well as rise.
        QObject::connect(&engine, &AgoraRtcEngine::audioVolumeIndication, this, [this](uint, int total) { m_totalVolume = total; });
        // The signal hands over a bare pointer and the receiver owns it. No second receiver may
        // take these records as well, or they would be freed twice.
        QObject::connect(&engine, &AgoraRtcEngine::sig_NetworkQuality, this,
                [this](AgoraNetworkQuality *q) { network.emplace_back(q); });
        QObject::connect(&engine, &AgoraRtcEngine::sig_AudioQuality, this, [this](AgoraAudioQuality *q) { audio.emplace_back(q); });
        QObject::connect(&engine, &AgoraRtcEngine::sig_LastmileQuality, this,
                [this](AgoraLastmileQuality *q) { lastmile.emplace_back(q); });
        QObject::connect(&engine, &AgoraRtcEngine::sig_LocalVideoStat, this, [this](AgoraVideoStats *s) { video.emplace_back(s); });
        // The emitting threads, seen by direct connections.
        QObject::connect(&engine, &AgoraRtcEngine::userJoined, this, thread, Qt::DirectConnection);
        QObject::connect(&engine, &AgoraRtcEngine::joinedChannelSuccess, this, thread, Qt::DirectConnection);
        QObject::connect(&engine, &AgoraRtcEngine::firstRemoteVideoDecoded, this, thread, Qt::DirectConnection);
        QObject::connect(&engine, &AgoraRtcEngine::audioVolumeIndication, this, thread, Qt::DirectConnection);
    }

    bool waitFor(const QString &event, int timeoutMs = 10000)
    {
        // Looks through all events so far, so one that came before the wait counts as well. The
        // text must match whole: asking for "userJoined 200" does not find "userJoined 2001".
        return testsupport::waitUntil([&] { return m_events.contains(event); }, timeoutMs);
    }
    QStringList events() const { return m_events; }
    int totalVolume() const { return m_totalVolume; }
    bool emittedOffGuiOnly()
    {
        QMutexLocker lock(&m_mutex);
        // False as long as nothing was emitted, so a test cannot pass by silence.
        return m_emittedOffGui && !m_emittedOnGui;
    }

    std::vector<std::unique_ptr<AgoraNetworkQuality>> network;
    std::vector<std::unique_ptr<AgoraAudioQuality>> audio;
    std::vector<std::unique_ptr<AgoraLastmileQuality>> lastmile;
    std::vector<std::unique_ptr<AgoraVideoStats>> video;

private:
    QStringList m_events;
    // Below any real total, so a wait for a positive volume cannot succeed before the first
    // indication.
    int m_totalVolume = -1;
    QMutex m_mutex;
    bool m_emittedOffGui = false;
    bool m_emittedOnGui = false;
};

// The info is given as the log shows it, with its own quotes or as a bare null: joinLine("live-1",
// "null", 4241) gives api joinChannel(null, "live-1", null, 4241) = 0.
QString joinLine(const QString &channel, const QString &info, uint uid)
{
    return QStringLiteral("api joinChannel(null, \"%1\", %2, %3) = 0").arg(channel, info).arg(uid);
}

QString sdkArgv(const QJsonObject &record)
{
    // A record without the field gives an empty text, the same as an empty message; where the
    // difference matters the test asks for the key.
    return record.value(QStringLiteral("content")).toObject().value(QStringLiteral("sdkArgv")).toString();
}

} // namespace

class Wrapper : public RoomTest
{
};

TEST_F(Wrapper, ConstructionCallsInOrder)
{
    // The log has to be taken before the engine exists, as the calls expected here are made by its
    // constructor.
    LayerLog log;
    AgoraRtcEngine engine;
    EXPECT_EQ(log.calls(),
              (QStringList{
                  QStringLiteral("api initialize(appId of 32 characters) = 0"),
                  QStringLiteral("api enableVideo() = 0"),
                  QStringLiteral("api queryInterface(3) = 0"),
                  QStringLiteral("param setString rtc.log_file %1 = 0").arg(LayerLog::path()),
                  QStringLiteral("param setParameters {\"rtc.video.web_h264_interop_enable\":true,"
                                 "\"che.video.web_h264_interop_enable\":true} = 0"),
                  QStringLiteral("param setObject che.audio.volume_indication {\"interval\":200,\"smooth\":3} = 0"),
              }));
    EXPECT_TRUE(QDir(QFileInfo(LayerLog::path()).path()).exists());
}

TEST_F(Wrapper, JoinSequenceAndLeave)
{
    struct Case
    {
        const char *addition;
        const char *info;   // as the layer logs the info text
    };
    // An empty addition reaches the layer as a null info, not as an empty text; the second one
    // shows that a letter outside ASCII comes through unchanged.
    const Case cases[] = {{"", "null"}, {"lesson ü", "\"lesson ü\""}};
    uint uid = 4240;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.addition);
        const QString channel = enterAs(QStringLiteral("1001"));
        AgoraRtcEngine engine;
        Watcher watcher(engine);
        int joining = 0, leaving = 0;
        // Connected without a context object, these run inside the emitting call, which is what
        // lets the counts be checked right after joinChannel() and leaveChannel() return.
        QObject::connect(&engine, &AgoraRtcEngine::joiningChannel, [&] { ++joining; });
        QObject::connect(&engine, &AgoraRtcEngine::leavingChannel, [&] { ++leaving; });
        const qint64 mark = reportlog::mark();
        LayerLog log;

        // 4241 for the first case and 4242 for the second, so that one case's member and offline
        // event cannot be taken for the other's.
        ++uid;
        ASSERT_EQ(engine.joinChannel(channel, uid, 1, QString::fromUtf8(c.addition)), 0);
        EXPECT_EQ(joining, 1) << "on the caller's thread, at once";
        // Read straight after the call: these are the steps up to the request to join, not its
        // outcome. The frame observer is registered before joinChannel, so it is in place when the
        // first frame comes.
        EXPECT_EQ(log.calls(), (QStringList{
                                   QStringLiteral("api setChannelProfile(1) = 0"),
                                   QStringLiteral("api enableVideo() = 0"),
                                   QStringLiteral("api enableAudio() = 0"),
                                   QStringLiteral("api setVideoProfile(10, false) = 0"),
                                   QStringLiteral("api setAudioProfile(0, 0) = 0"),
                                   QStringLiteral("api queryInterface(4) = 0"),
                                   QStringLiteral("api registerVideoFrameObserver(observer) = 0"),
                                   joinLine(channel, QString::fromUtf8(c.info), uid),
                               }));
        // The return value 0 tells merely that the request was accepted; the joined signal tells
        // that the client is in the room, and the service's member list confirms it from the other
        // side.
        ASSERT_TRUE(watcher.waitFor(QStringLiteral("joined %1 %2").arg(channel).arg(uid)));
        const auto room = members(channel);
        ASSERT_EQ(room.count(uid), 1u);
        EXPECT_EQ(control(QStringLiteral("rtc_members"), {{QStringLiteral("channel"), channel}})
                      .value(QStringLiteral("profile"))
                      .toInt(),
                  1)
            << "the live profile";

        // Taken before leaving, so the wait below finds the offline event even if it is recorded
        // before the wait begins, and skips older ones.
        const int since = service().nextSeq();
        EXPECT_EQ(engine.leaveChannel(), 0);
        EXPECT_EQ(leaving, 1);
        EXPECT_EQ(service()
                      .waitEvents({{QStringLiteral("event"), QStringLiteral("rtc_offline")},
                                   {QStringLiteral("uid"), static_cast<int>(uid)}, {QStringLiteral("reason"), 0}},
                                  1, since)
                      .size(),
                  1);

        // Read once both calls are done: one FLAG record for the join and one for the leave are
        // expected between the mark and here.
        const auto flags = reportlog::since(mark, QStringLiteral("FLAG"));
        const auto joins = reportlog::withFunction(flags, QStringLiteral("AgoraRtcEngine::joinChannel"));
        ASSERT_EQ(joins.size(), 1);
        const QJsonObject content = joins.first().value(QStringLiteral("content")).toObject();
        EXPECT_EQ(content.value(QStringLiteral("channel")).toString(), channel);
        EXPECT_EQ(content.value(QStringLiteral("uid")).toVariant().toUInt(), uid);
        EXPECT_EQ(content.value(QStringLiteral("addition")).toString(), QString::fromUtf8(c.addition));
        EXPECT_EQ(reportlog::withFunction(flags, QStringLiteral("AgoraRtcEngine::leaveChannel")).size(), 1);
    }
}

TEST_F(Wrapper, JoiningChannelOnlyOnSuccess)
{
    const QString channel = enterAs(QStringLiteral("1001"));
    AgoraRtcEngine engine;
    int joining = 0;
    QObject::connect(&engine, &AgoraRtcEngine::joiningChannel, [&] { ++joining; });
    // Both an empty name and one of 65 characters are refused, and the refusal comes back as the
    // negated error code.
    EXPECT_EQ(engine.joinChannel(QString(), 1, 1, QString()), -agora::rtc::ERR_INVALID_ARGUMENT);
    EXPECT_EQ(engine.joinChannel(QString(65, QLatin1Char('x')), 1, 1, QString()), -agora::rtc::ERR_INVALID_ARGUMENT);
    EXPECT_EQ(joining, 0);
    ASSERT_EQ(engine.joinChannel(channel, 4301, 1, QString()), 0);
    // The first join still stands, so the second is refused and the count stays at the one that
    // succeeded.
    EXPECT_EQ(engine.joinChannel(channel, 4301, 1, QString()), -agora::rtc::ERR_JOIN_CHANNEL_REJECTED);
    EXPECT_EQ(joining, 1);

    // Released, the wrapper refuses everything without reaching an engine.
    engine.release();
    // What a refusal looks like depends on the call: -7 from joining, leaving and muting, -1 from
    // the device choice, an empty map from the listing and false from the screen capture.
    EXPECT_EQ(engine.joinChannel(channel, 4301, 1, QString()), -7);
    EXPECT_EQ(engine.leaveChannel(), -7);
    EXPECT_EQ(engine.muteLocalAudioStream(true), -7);
    EXPECT_EQ(engine.setVideoDevice(QStringLiteral("test-camera-red")), -1);
    EXPECT_TRUE(engine.videoDevices().isEmpty());
    EXPECT_FALSE(engine.setScreenCapture(0, true, nullptr));
    EXPECT_EQ(joining, 1);
}

TEST_F(Wrapper, ParameterTextsExactlyAndInEffect)
{
    const QString channel = enterAs(QStringLiteral("1001"));
    AgoraRtcEngine engine;
    Watcher watcher(engine);
    const uint self = 4401;
    // Role 1 is the broadcaster: the checks below count what the relay receives from this uid, so
    // it has to send.
    ASSERT_EQ(engine.setClientRole(1), 0);
    ASSERT_EQ(engine.joinChannel(channel, self, 1, QString()), 0);
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("joined %1 %2").arg(channel).arg(self)));
    addStudent(channel, 2001, QStringLiteral("#ff0000"), QStringLiteral("tone"));
    // All three flows are seen running before anything is muted. Without this, a stream that had
    // not started would pass for one that was stopped.
    ASSERT_TRUE(counterGrows(channel, self, QStringLiteral("video_in")));
    ASSERT_TRUE(counterGrows(channel, self, QStringLiteral("audio_in")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return watcher.totalVolume() > 30; }, 10000)) << "the student's tone";

    // The first four are measured at the relay, by its counters of what came in from this client.
    // Muting a peer concerns what this client hears, so the last two go by the volume it reports.
    enum Effect { AudioStops, AudioFlows, VideoStops, VideoFlows, PeerSilent, PeerHeard };
    struct Case
    {
        const char *name;
        std::function<int()> call;
        QString line;
        Effect effect;
    };
    // The order is part of the test: all cases share one session, and a mute or disable is
    // followed by its undo so that the next pair starts from running streams. Loopback recording
    // is expected to leave the audio flowing both when it is switched on and when it is switched
    // off.
    const Case cases[] = {
        {"mute local audio", [&] { return engine.muteLocalAudioStream(true); },
         "param setParameters {\"rtc.audio.mute_me\":true,\"che.audio.mute_me\":true} = 0", AudioStops},
        {"unmute local audio", [&] { return engine.muteLocalAudioStream(false); },
         "param setParameters {\"rtc.audio.mute_me\":false,\"che.audio.mute_me\":false} = 0", AudioFlows},
        {"mute local video", [&] { return engine.muteLocalVideoStream(true); },
         "param setParameters {\"rtc.video.mute_me\":true,\"che.video.local.send\":false} = 0", VideoStops},
        {"unmute local video", [&] { return engine.muteLocalVideoStream(false); },
         "param setParameters {\"rtc.video.mute_me\":false,\"che.video.local.send\":true} = 0", VideoFlows},
        {"disable local video", [&] { return engine.enableLocalVideo(false); },
         "param setParameters {\"rtc.video.capture\":false,\"che.video.local.capture\":false,"
         "\"che.video.local.render\":false,\"che.video.local.send\":false} = 0",
         VideoStops},
        {"enable local video", [&] { return engine.enableLocalVideo(true); },
         "param setParameters {\"rtc.video.capture\":true,\"che.video.local.capture\":true,"
         "\"che.video.local.render\":true,\"che.video.local.send\":true} = 0",
         VideoFlows},
        {"loopback on", [&] { return engine.enableLoopbackRecording(true); },
         "param setParameters {\"che.audio.loopback.recording\":true} = 0", AudioFlows},
        {"loopback off", [&] { return engine.enableLoopbackRecording(false); },
         "param setParameters {\"che.audio.loopback.recording\":false} = 0", AudioFlows},
        {"mute the peer", [&] { return engine.muteRemoteAudioStream(2001, true); },
         "param setObject rtc.audio.mute_peer {\"uid\":2001,\"mute\":true} = 0", PeerSilent},
        {"unmute the peer", [&] { return engine.muteRemoteAudioStream(2001, false); },
         "param setObject rtc.audio.mute_peer {\"uid\":2001,\"mute\":false} = 0", PeerHeard},
        {"mute all peers", [&] { return engine.muteAllRemoteAudioStreams(true); },
         "param setBool rtc.audio.mute_peers true = 0", PeerSilent},
        {"unmute all peers", [&] { return engine.muteAllRemoteAudioStreams(false); },
         "param setBool rtc.audio.mute_peers false = 0", PeerHeard},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LayerLog log;
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(log.calls(), (QStringList{kParameterInterface, c.line}));
        // The returned 0 and the logged line show what was asked for; the switch then waits for
        // the effect, which takes time to reach the relay or the next volume report.
        switch (c.effect) {
        case AudioStops: EXPECT_TRUE(counterSettles(channel, self, QStringLiteral("audio_in"))); break;
        case AudioFlows: EXPECT_TRUE(counterGrows(channel, self, QStringLiteral("audio_in"))); break;
        case VideoStops: EXPECT_TRUE(counterSettles(channel, self, QStringLiteral("video_in"))); break;
        case VideoFlows: EXPECT_TRUE(counterGrows(channel, self, QStringLiteral("video_in"))); break;
        case PeerSilent:
            // The gap between 3 and 30 keeps a middling total from counting as either. The -1 that
            // stands before any report cannot be mistaken for silence here, since a total above 30
            // has been seen by then.
            EXPECT_TRUE(testsupport::waitUntil([&] { return watcher.totalVolume() < 3; }, 8000)) << watcher.totalVolume();
            break;
        case PeerHeard:
            EXPECT_TRUE(testsupport::waitUntil([&] { return watcher.totalVolume() > 30; }, 8000)) << watcher.totalVolume();
            break;
        }
    }
}

class WrapperScreen : public RoomTest
{
};

TEST_F(WrapperScreen, WithAndWithoutAreaAndRefused)
{
    // A window of one colour on the virtual screen, to be shared.
    QWidget green(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The student's picture is checked against this colour further down, and the window stays on
    // top so that other windows do not cover it.
    green.setStyleSheet(QStringLiteral("background: #00ff00"));
    green.setGeometry(200, 150, 320, 240);
    green.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return green.windowHandle() && green.windowHandle()->isExposed(); }, 5000));

    const QString channel = enterAs(QStringLiteral("1001"));
    // Two wrappers in one process: the first sends the screen as a broadcaster, the second takes
    // it in as audience, so the result is seen after its way through the room.
    AgoraRtcEngine teacher;
    AgoraRtcEngine student;
    Watcher teacherSaw(teacher);
    Watcher studentSaw(student);
    ASSERT_EQ(teacher.setClientRole(1), 0);
    ASSERT_EQ(teacher.joinChannel(channel, 5001, 1, QString()), 0);
    ASSERT_EQ(student.setClientRole(2), 0);
    ASSERT_EQ(student.joinChannel(channel, 5002, 1, QString()), 0);
    ASSERT_TRUE(studentSaw.waitFor(QStringLiteral("joined %1 5002").arg(channel)));

    // The size and the centre of the teacher's frames at the student, taken on the video thread.
    QMutex mutex;
    // Written on the video thread and polled in the test's thread, hence the mutex.
    QSize size;
    Yuv centre;
    int frames = 0;
    QObject::connect(student.mediaObserver(), &AgoraMediaObserver::sigRenderVideoFrame, &student,
            [&](uint uid, agora::media::IVideoFrameObserver::VideoFrame &f) {
                if (uid != 5001)
                    return;
                // The frame's planes belong to the engine and are good only during the callback.
                // The copy is laid out with the frame's own strides, so whole planes can be
                // copied, row padding included.
                KXVideoFrame copy(f.width, f.height, f.yStride, f.uStride, f.vStride);
                copy.copyPlane(0, f.yBuffer, copy.planeSize(0));
                copy.copyPlane(1, f.uBuffer, copy.planeSize(1));
                copy.copyPlane(2, f.vBuffer, copy.planeSize(2));
                QMutexLocker lock(&mutex);
                size = QSize(f.width, f.height);
                centre = centreOf(copy);
                ++frames;
            },
            Qt::DirectConnection);
    auto arrivesAt = [&](const QSize &wanted) {
        return testsupport::waitUntil([&] {
            QMutexLocker lock(&mutex);
            // The frame count runs on through all cases, so from the second case on it is the
            // changed size that tells that a new capture has arrived.
            return frames > 3 && size == wanted;
        }, 15000);
    };

    // 20 pixels in from each edge: 320x240 at (200,150) becomes 280x200 at (220,170), all of it
    // green. QRect's bottom and right are the last pixels inside, so the expected line then has
    // bottom 369 and right 499.
    const QRect area = green.geometry().adjusted(20, 20, -20, -20);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    struct Case
    {
        const char *name;
        const QRect *area;
        QString line;
        QSize frames;   // the size the student gets; empty: nothing is checked
    };
    // QRect takes right and bottom as start plus length minus one: 100 - 10 - 1 = 89, the figures
    // in the expected line.
    const QRect refused(100, 100, -10, -10);   // its bottom and right lie before its top and left
    // Without an area the line has no coordinates at all. The refused one still reaches the
    // engine, whose -2 the wrapper turns into false.
    const Case cases[] = {
        {"an area", &area,
         QStringLiteral("param setObject che.video.start_screen_capture {\"id\":0,\"captureFreq\":15,\"top\":%1,\"left\":%2,"
                        "\"bottom\":%3,\"right\":%4} = 0")
             .arg(area.top())
             .arg(area.left())
             .arg(area.bottom())
             .arg(area.right()),
         area.size()},
        {"the whole screen", nullptr,
         QStringLiteral("param setObject che.video.start_screen_capture {\"id\":0,\"captureFreq\":15} = 0"), screen},
        {"a refused area", &refused,
         QStringLiteral("param setObject che.video.start_screen_capture {\"id\":0,\"captureFreq\":15,\"top\":100,\"left\":100,"
                        "\"bottom\":89,\"right\":89} = -2"),
         QSize()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LayerLog log;
        // A default QSize is invalid, so the refused case expects false here and skips the picture
        // checks.
        EXPECT_EQ(teacher.setScreenCapture(0, true, c.area), c.frames.isValid());
        EXPECT_EQ(log.calls(), (QStringList{kParameterInterface, c.line}));
        if (c.frames.isValid()) {
            EXPECT_TRUE(arrivesAt(c.frames)) << size.width() << "x" << size.height();
            // What lies at the centre of the whole screen is not known, so the colour is checked
            // for the area alone.
            if (c.area) {
                QMutexLocker lock(&mutex);
                // Pure green in limited-range BT.601: Y is 16 + 129 = 145, U is 128 - 74 = 54 and
                // V is 128 - 94 = 34.
                EXPECT_TRUE(near(centre, {145, 54, 34})) << "green";
            }
        }
    }

    LayerLog log;
    EXPECT_TRUE(teacher.setScreenCapture(0, false, nullptr));
    EXPECT_EQ(log.calls(), (QStringList{kParameterInterface, QStringLiteral("param setBool che.video.stop_screen_capture true = 0")}));
}

class WrapperDevices : public RoomTest
{
};

TEST_F(WrapperDevices, ListsEmptyWithoutDevices)
{
    AgoraRtcEngine engine;
    const QVariantMap cameras = engine.videoDevices();
    // QDir::System is needed to see device nodes, which are not ordinary files; without it a
    // machine with cameras could look as if it had none.
    if (!QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty() || !cameras.isEmpty())
        GTEST_SKIP() << "this machine has cameras";
    EXPECT_TRUE(cameras.isEmpty());
    // No devices means a map without the key, not one whose length is 0; code that reads the map
    // has to allow for that.
    EXPECT_FALSE(cameras.contains(QStringLiteral("length")));
    // Microphones and speakers are the sound server's: where there are none the maps are empty too.
    for (const QVariantMap &list : {engine.recordingDevices(), engine.playbackDevices()}) {
        if (list.isEmpty())
            continue;
        EXPECT_EQ(list.value(QStringLiteral("length")).toInt(), list.value(QStringLiteral("guid")).toList().size());
    }
}

TEST_F(WrapperDevices, SyntheticListedAndSelected)
{
    // The variable has to be set while the wrapper is constructed, and it is removed straight
    // after so that wrappers made later do not get the synthetic devices. The lists below are
    // asked for afterwards and still hold them.
    qputenv("TAVORA_RTC_TEST_DEVICES", "1");
    AgoraRtcEngine engine;
    qunsetenv("TAVORA_RTC_TEST_DEVICES");
    struct List
    {
        const char *name;
        QVariantMap devices;
        QString expected;
    };
    const List lists[] = {{"cameras", engine.videoDevices(), QStringLiteral("test-camera-red")},
                          {"microphones", engine.recordingDevices(), QStringLiteral("test-microphone-tone")},
                          {"speakers", engine.playbackDevices(), QStringLiteral("test-speaker-null")}};
    for (const List &list : lists) {
        SCOPED_TRACE(list.name);
        const QVariantList names = list.devices.value(QStringLiteral("name")).toList();
        const QVariantList guids = list.devices.value(QStringLiteral("guid")).toList();
        // These are name, guid and length, and nothing else. Names and guids are parallel lists:
        // the id found at an index in one belongs to the name at the same index in the other.
        EXPECT_EQ(list.devices.size(), 3);
        EXPECT_EQ(names.size(), guids.size());
        EXPECT_EQ(list.devices.value(QStringLiteral("length")).toInt(), guids.size());
        const int at = guids.indexOf(list.expected);
        // Stops here when the id is missing, as at(-1) on the next line would be out of range.
        ASSERT_GE(at, 0);
        EXPECT_FALSE(names.at(at).toString().isEmpty());
    }

    struct Selection
    {
        const char *name;
        std::function<int()> call;
        int result;
        QStringList lines;   // an empty id never reaches the engine
    };
    // There are three outcomes: a known id gives 0, an unknown one is passed on and the engine's
    // -2 comes back unchanged, and an empty one is answered with -1 by the wrapper itself.
    const Selection selections[] = {
        {"a camera", [&] { return engine.setVideoDevice(QStringLiteral("test-camera-blue")); }, 0,
         {QStringLiteral("api setVideoDevice(\"test-camera-blue\") = 0")}},
        {"a microphone", [&] { return engine.setRecordingDevice(QStringLiteral("test-microphone-silence")); }, 0,
         {QStringLiteral("api setRecordingDevice(\"test-microphone-silence\") = 0")}},
        {"a speaker", [&] { return engine.setPlaybackDevice(QStringLiteral("test-speaker-null")); }, 0,
         {QStringLiteral("api setPlaybackDevice(\"test-speaker-null\") = 0")}},
        {"an unknown microphone", [&] { return engine.setRecordingDevice(QStringLiteral("no-such-microphone")); }, -2,
         {QStringLiteral("api setRecordingDevice(\"no-such-microphone\") = -2")}},
        {"an empty camera", [&] { return engine.setVideoDevice(QString()); }, -1, {}},
        {"an empty microphone", [&] { return engine.setRecordingDevice(QString()); }, -1, {}},
        {"an empty speaker", [&] { return engine.setPlaybackDevice(QString()); }, -1, {}},
    };
    for (const Selection &s : selections) {
        SCOPED_TRACE(s.name);
        LayerLog log;
        EXPECT_EQ(s.call(), s.result);
        QStringList lines;
        // The interface lookups are left out so that the comparison is about the device call; for
        // an empty id it therefore shows that no device was set, not that nothing was logged.
        for (const QString &line : log.calls()) {
            if (!line.startsWith(QStringLiteral("api queryInterface")))
                lines.append(line);
        }
        EXPECT_EQ(lines, s.lines);
    }
}

class WrapperCallbacks : public RoomTest
{
};

// Fixes the field types at compile time, since a changed type would still convert silently in
// comparisons. The lastmile record is the odd one out with a double, which holds milliseconds
// since the epoch exactly.
static_assert(std::is_same_v<decltype(AgoraNetworkQuality::gatherTime), qint64>);
static_assert(std::is_same_v<decltype(AgoraAudioQuality::gatherTime), qint64>);
static_assert(std::is_same_v<decltype(AgoraVideoStats::gatherTime), qint64>);
static_assert(std::is_same_v<decltype(AgoraLastmileQuality::gatherTime), double>);

TEST_F(WrapperCallbacks, FromTheEngineThreadWithReports)
{
    const QString channel = enterAs(QStringLiteral("1001"));
    const qint64 mark = reportlog::mark();
    // Taken before the wrapper is made, and matched by a second reading once the student has left,
    // so a gather time outside this span must be in another unit or from another clock.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    AgoraRtcEngine engine;
    Watcher watcher(engine);
    ASSERT_EQ(engine.setClientRole(2), 0);
    ASSERT_EQ(engine.joinChannel(channel, 4501, 1, QString()), 0);
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("joined %1 4501").arg(channel)));
    // Added after the own join has been confirmed, so the student's arrival comes to this client
    // as a new user.
    addStudent(channel, 2001, QStringLiteral("#ff0000"), QStringLiteral("tone"));

    EXPECT_TRUE(watcher.waitFor(QStringLiteral("userJoined 2001")));
    EXPECT_TRUE(watcher.waitFor(QStringLiteral("decoded 2001 320x180")));
    EXPECT_TRUE(watcher.waitFor(QStringLiteral("frame 2001 320x180")));
    // Waits for at least one record of each kind; the checks below call front() on the audio and
    // lastmile lists, which must not be empty.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return !watcher.network.empty() && !watcher.audio.empty() && !watcher.lastmile.empty() && watcher.totalVolume() > 0;
    }, 15000));
    control(QStringLiteral("rtc_leave"), {{QStringLiteral("channel"), channel}, {QStringLiteral("uid"), 2001}});
    EXPECT_TRUE(watcher.waitFor(QStringLiteral("userOffline 2001 0")));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(watcher.emittedOffGuiOnly()) << "the engine's callbacks are emitted on its own thread";

    // No events are run from here on, so queued signals cannot add to the lists while they are
    // read.
    for (const auto &q : watcher.network) {
        EXPECT_EQ(q->uid, 0u) << "only the local user's network quality is passed on";
        EXPECT_GE(q->gatherTime, before);
        EXPECT_LE(q->gatherTime, after);
    }
    EXPECT_EQ(watcher.audio.front()->uid, 2001u);
    EXPECT_GE(watcher.audio.front()->gatherTime, before);
    EXPECT_GE(watcher.lastmile.front()->gatherTime, static_cast<double>(before));
    EXPECT_LE(watcher.lastmile.front()->gatherTime, static_cast<double>(after));

    // Each callback's report: its name, "AGORA" and its message.
    const auto reports = reportlog::since(mark, QStringLiteral("SDK"));
    struct Expected
    {
        const char *function;
        QString pattern;
    };
    // Elapsed times vary from run to run and are matched as digits; the rest is fixed text. The
    // pattern is anchored at both ends below, so extra text in a message fails.
    const Expected expected[] = {
        {"AgoraRtcEngineEvent::onJoinChannelSuccess", QStringLiteral("channel:%1,uid:4501,elapsed:\\d+").arg(channel)},
        {"AgoraRtcEngineEvent::onUserJoined", QStringLiteral("uid:2001,elapsed:\\d+")},
        {"AgoraRtcEngineEvent::onFirstRemoteVideoFrame", QStringLiteral("width:320,height:180,elapsed:\\d+,uid:2001")},
        {"AgoraRtcEngineEvent::onUserOffline", QStringLiteral("uid:2001,reason:0")},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.function);
        const auto found = reportlog::withFunction(reports, QString::fromLatin1(e.function));
        ASSERT_EQ(found.size(), 1);
        const QJsonObject content = found.first().value(QStringLiteral("content")).toObject();
        EXPECT_EQ(content.value(QStringLiteral("sdkname")).toString(), QStringLiteral("AGORA"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1$").arg(e.pattern)).match(sdkArgv(found.first())).hasMatch())
            << sdkArgv(found.first()).toStdString();
    }
}

TEST_F(WrapperCallbacks, EachCallbackItsReportAndSignal)
{
    AgoraRtcEngine engine;
    // Direct calls reach callbacks that a session would not produce on demand. They run in the
    // test's thread and the connections have no context object, so the list of signals is complete
    // when a call returns.
    AgoraRtcEngineEvent handler(engine);   // the engine's handler, called here as the engine would
    QStringList signalled;
    std::vector<std::unique_ptr<AgoraNetworkQuality>> network;
    auto note = [&](const QString &s) { signalled.append(s); };
    QObject::connect(&engine, &AgoraRtcEngine::rejoinChannelSuccess, [&](QString channel, uint uid, int elapsed) {
        note(QStringLiteral("rejoined %1 %2 %3").arg(channel).arg(uid).arg(elapsed));
    });
    QObject::connect(&engine, &AgoraRtcEngine::cameraReady, [&] { note(QStringLiteral("cameraReady")); });
    QObject::connect(&engine, &AgoraRtcEngine::videoStopped, [&] { note(QStringLiteral("videoStopped")); });
    QObject::connect(&engine, &AgoraRtcEngine::connectionLost, [&] { note(QStringLiteral("connectionLost")); });
    QObject::connect(&engine, &AgoraRtcEngine::connectionInterrupted, [&] { note(QStringLiteral("connectionInterrupted")); });
    QObject::connect(&engine, &AgoraRtcEngine::firstLocalVideoFrame, [&](int w, int h, int e) {
        note(QStringLiteral("firstLocalVideoFrame %1 %2 %3").arg(w).arg(h).arg(e));
    });
    QObject::connect(&engine, &AgoraRtcEngine::audioDeviceStateChanged, [&](QString id, int type, int state) {
        note(QStringLiteral("audioDevice %1 %2 %3").arg(id).arg(type).arg(state));
    });
    QObject::connect(&engine, &AgoraRtcEngine::videoDeviceStateChanged, [&](QString id, int type, int state) {
        note(QStringLiteral("videoDevice %1 %2 %3").arg(id).arg(type).arg(state));
    });
    QObject::connect(&engine, &AgoraRtcEngine::sigClientRoleChanged, [&](agora::rtc::CLIENT_ROLE_TYPE o, agora::rtc::CLIENT_ROLE_TYPE n) {
        note(QStringLiteral("role %1 %2").arg(o).arg(n));
    });
    QObject::connect(&engine, &AgoraRtcEngine::sig_NetworkQuality, [&](AgoraNetworkQuality *q) {
        network.emplace_back(q);
        note(QStringLiteral("network %1 %2 %3").arg(q->uid).arg(q->txQuality).arg(q->rxQuality));
    });

    // Texts of the engine's are handed over in buffers it overwrites right after the call.
    char text[32];
    // The texts share this one buffer, which holds 31 characters and a terminator; longer ones are
    // cut. Code that kept the pointer instead of copying would give "overwritten" in the cases
    // that call overwrite().
    auto engineText = [&](const char *value) {
        qstrncpy(text, value, sizeof text);
        return text;
    };
    auto overwrite = [&] { qstrncpy(text, "overwritten", sizeof text); };
    struct Case
    {
        const char *name;
        std::function<void()> call;
        const char *function;   // null: no report
        QString message;        // null: a report without a message
        QString signal;         // empty: no signal
    };
    // QString() is null, so "left" expects a report without the message field, while "warning"
    // expects one with a text but no signal. The quality of uid 0 is signalled and that of uid
    // 2001 is dropped, both without a report.
    const Case cases[] = {
        {"rejoin", [&] { handler.onRejoinChannelSuccess(engineText("live-1-communication"), 7, 12); overwrite(); },
         "onRejoinChannelSuccess", QStringLiteral("channel:live-1-communication,uid:7,elapsed:12"),
         QStringLiteral("rejoined live-1-communication 7 12")},
        {"warning", [&] { handler.onWarning(104, engineText("lookup")); }, "onWarning", QStringLiteral("warn:104,msg:lookup"), {}},
        {"error", [&] { handler.onError(101, engineText("app id")); }, "onError", QStringLiteral("err:101,msg:app id"), {}},
        {"left", [&] { handler.onLeaveChannel(agora::rtc::RtcStats()); }, "onLeaveChannel", QString(), {}},
        {"size", [&] { handler.onVideoSizeChanged(9, 640, 360, 90); }, "onVideoSizeChanged",
         QStringLiteral("uid:9,width:640,height:360,rotation:90"), {}},
        {"first local frame", [&] { handler.onFirstLocalVideoFrame(320, 180, 55); }, "onFirstLocalVideoFrame",
         QStringLiteral("width:320,height:180,elapsed:55"), QStringLiteral("firstLocalVideoFrame 320 180 55")},
        {"camera", [&] { handler.onCameraReady(); }, "onCameraReady", QString(), QStringLiteral("cameraReady")},
        {"video stopped", [&] { handler.onVideoStopped(); }, nullptr, {}, QStringLiteral("videoStopped")},
        {"lost", [&] { handler.onConnectionLost(); }, "onConnectionLost", QString(), QStringLiteral("connectionLost")},
        {"interrupted", [&] { handler.onConnectionInterrupted(); }, "onConnectionInterrupted", QString(),
         QStringLiteral("connectionInterrupted")},
        {"role", [&] { handler.onClientRoleChanged(agora::rtc::CLIENT_ROLE_BROADCASTER, agora::rtc::CLIENT_ROLE_AUDIENCE); },
         "onClientRoleChanged", QString(), QStringLiteral("role 1 2")},
        {"audio device", [&] { handler.onAudioDeviceStateChanged(engineText("mic-1"), 1, 8); overwrite(); }, nullptr, {},
         QStringLiteral("audioDevice mic-1 1 8")},
        {"video device", [&] { handler.onVideoDeviceStateChanged(engineText("cam-1"), 3, 1); overwrite(); }, nullptr, {},
         QStringLiteral("videoDevice cam-1 3 1")},
        {"a remote user's network quality", [&] { handler.onNetworkQuality(2001, 3, 4); }, nullptr, {}, {}},
        {"the own network quality", [&] { handler.onNetworkQuality(0, 1, 2); }, nullptr, {}, QStringLiteral("network 0 1 2")},
        {"media engine", [&] { handler.onMediaEngineLoadSuccess(); }, "onMediaEngineLoadSuccess", QString(), {}},
        {"stream message", [&] { handler.onStreamMessage(3, 1, "x", 1); }, "onStreamMessage", QString(), {}},
        {"api call", [&] { handler.onApiCallExecuted("enableVideo", 0); }, nullptr, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signalled.clear();
        const qint64 mark = reportlog::mark();
        c.call();
        // Compares the whole list, so a case without a signal also proves that none of the
        // connected ones was sent.
        EXPECT_EQ(signalled, c.signal.isEmpty() ? QStringList() : QStringList{c.signal});
        const auto reports = reportlog::since(mark, QStringLiteral("SDK"));
        if (!c.function) {
            EXPECT_TRUE(reports.isEmpty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1);
        const QJsonObject content = reports.first().value(QStringLiteral("content")).toObject();
        EXPECT_EQ(content.value(QStringLiteral("function")).toString(),
                  QStringLiteral("AgoraRtcEngineEvent::") + QLatin1String(c.function));
        EXPECT_EQ(content.value(QStringLiteral("sdkname")).toString(), QStringLiteral("AGORA"));
        // Asks for the key itself, as a missing message and an empty one read alike through
        // sdkArgv().
        EXPECT_EQ(content.contains(QStringLiteral("sdkArgv")), !c.message.isNull());
        if (!c.message.isNull()) {
            EXPECT_EQ(sdkArgv(reports.first()), c.message);
        }
    }

    // A record nobody is connected to take is not made (and so cannot be lost).
    engine.disconnect(SIGNAL(sig_NetworkQuality(AgoraNetworkQuality *)));
    // The disconnect above removes every receiver of this signal, and nothing in this test was
    // connected to the lastmile one. The count stays at 1, the record from the case of the own
    // network quality.
    handler.onNetworkQuality(0, 1, 1);
    handler.onLastmileQuality(2);
    EXPECT_EQ(network.size(), 1u);
}
