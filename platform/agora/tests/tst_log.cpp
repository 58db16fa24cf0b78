// The layer's log file: every API call and parameter text, in the order they ran.
#include "enginefixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rtctest;

// Sends one engine through a fixed series of calls and then looks for their traces in the log file
// it was told to write. The parameter interface and the engine's own methods leave differently
// marked lines, "param" and "api", each with arguments and result. The file is read only after the
// engine is gone, and the expected pieces must turn up in the order of the calls, with other lines
// allowed in between.
class Log : public RoomTest
{
};

TEST_F(Log, CallsInOrder)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("AgoraSDK.log")).toStdString();
    {
        // The inner block ends the engine's life before the file is opened; the last expected
        // line, the release, is written only then.
        TestEngine engine;
        agora::rtc::IRtcEngineParameter *parameters = nullptr;
        ASSERT_EQ(engine.engine().queryInterface(agora::rtc::IID_RTC_ENGINE_PARAMETER, reinterpret_cast<void **>(&parameters)), 0);
        // The engine was initialized before it learned this path, yet the initialize line is
        // expected in the file, so what was logged earlier must end up there too.
        EXPECT_EQ(parameters->setString("rtc.log_file", path.c_str()), 0);
        EXPECT_EQ(parameters->setParameters("{\"rtc.audio.mute_me\":true,\"che.audio.mute_me\":true}"), 0);
        EXPECT_EQ(parameters->setObject("rtc.audio.mute_peer", "{\"uid\":12,\"mute\":true}"), 0);
        EXPECT_EQ(parameters->setBool("rtc.audio.mute_peers", false), 0);
        parameters->release();
        engine.engine().setChannelProfile(agora::rtc::CHANNEL_PROFILE_LIVE_BROADCASTING);
        engine.engine().setClientRole(agora::rtc::CLIENT_ROLE_AUDIENCE, nullptr);
        engine.engine().enableVideo();
        engine.engine().setVideoProfile(agora::rtc::VIDEO_PROFILE_320X180_15, false);
        engine.engine().joinChannel(nullptr, channelName().c_str(), "info", 8001);
        // Lets the join finish before leaving, so that the two do not overlap.
        engine.recorder().waitFor("joined", 5000);
        engine.engine().leaveChannel();
    }
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Entries are parts of lines, not whole ones: those with the log path or the channel name stop
    // before the text that differs from run to run.
    const QStringList expected = {
        QStringLiteral("api initialize("),
        QStringLiteral("api queryInterface(3) = 0"),
        QStringLiteral("param setString rtc.log_file "),
        QStringLiteral("param setParameters {\"rtc.audio.mute_me\":true,\"che.audio.mute_me\":true} = 0"),
        QStringLiteral("param setObject rtc.audio.mute_peer {\"uid\":12,\"mute\":true} = 0"),
        QStringLiteral("param setBool rtc.audio.mute_peers false = 0"),
        QStringLiteral("api setChannelProfile(1) = 0"),
        QStringLiteral("api setClientRole(2, null) = 0"),
        QStringLiteral("api enableVideo() = 0"),
        QStringLiteral("api setVideoProfile(10, false) = 0"),
        QStringLiteral("api joinChannel(null, \""),
        QStringLiteral("api leaveChannel() = 0"),
        QStringLiteral("api release(sync=true) = 0"),
    };
    // Index of the next entry to find, which moves on by at most one per line. If the enableVideo
    // line were missing, it would stay at 8 and no later entry would be matched, so the message
    // names the first one missing.
    int at = 0;
    for (const QString &line : lines) {
        if (at < expected.size() && line.contains(expected.at(at)))
            ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing from the log in this order: " << expected.value(at).toStdString() << "\n"
                                   << lines.join('\n').toStdString();
}
