// The stream's sound with a sound server of the test's own: the microphone by id and by name
// carries its sine, muted it is silence, gain 2 is louder than gain 1, a tone played to the
// chosen speaker is in the stream, and muting is refused while no sound is captured.
#include "castfixture.h"

#include <testsupport/mediaprobe.h>
#include <testsupport/pulseserver.h>

#include <memory>

using namespace castcoretest;

namespace {

// The default source is the silent monitor, so that a microphone chosen wrongly is heard as
// silence, not as the sine.
std::unique_ptr<PulseServer> soundServer;

class CastSound : public CastTest
{
protected:
    static void SetUpTestSuite()
    {
        soundServer = std::make_unique<PulseServer>(
            QList<PulseServer::Sink>{{QStringLiteral("quiet_speaker"), QStringLiteral("Quiet Speaker"), 0},
                                     {QStringLiteral("class_speaker"), QStringLiteral("Class Speaker"), 660}},
            QList<PulseServer::Source>{{QStringLiteral("test_mic"), QStringLiteral("Test Microphone"), 880, 48000}},
            QStringLiteral("quiet_speaker.monitor"));
    }
    static void TearDownTestSuite()
    {
        soundServer.reset();
        withoutSoundServer();
    }
    void SetUp() override
    {
        CastTest::SetUp();
        ASSERT_TRUE(soundServer && soundServer->isRunning());
        cast()->setSpeakerById("quiet_speaker");
        cast()->setMicrophoneById("test_mic");
        cast()->setMicrophoneGain(1);
    }

    // The loudness of a recording of 2.5 s (from its second second on, when every source has
    // started); `whileRecording` runs once the recording began.
    testsupport::Loudness recordedLoudness(const QString &name, const std::function<void()> &whileRecording = {})
    {
        const QString path = filePath(name + QStringLiteral(".flv"));
        EXPECT_EQ(cast()->startRecord(path.toLocal8Bit().constData()), 0);
        if (whileRecording)
            whileRecording();
        letRun(2500);
        EXPECT_LE(cast()->stopRecord(), 0);
        const testsupport::Loudness loudness = testsupport::loudnessOf(path, 1.0, 1.2);
        EXPECT_TRUE(loudness.measured) << name.toStdString();
        return loudness;
    }
};

constexpr double kHeard = -20;   // a sine of half of full scale is about -9 dB
constexpr double kSilent = -60;  // digital silence is -91 dB

} // namespace

TEST_F(CastSound, MutingIsRefusedWhileNoSoundIsCaptured)
{
    EXPECT_FALSE(cast()->muteMic(true));
    EXPECT_FALSE(cast()->muteMic(false));
    ASSERT_EQ(cast()->startRecord(filePath(QStringLiteral("mute.flv")).toLocal8Bit().constData()), 0);
    EXPECT_TRUE(cast()->muteMic(false));
    EXPECT_LE(cast()->stopRecord(), 0);
    EXPECT_FALSE(cast()->muteMic(true)) << "the capture ended with the recording";
}

TEST_F(CastSound, TheMicrophoneByIdAndByNameCarriesItsSine)
{
    const struct
    {
        const char *microphone;
        bool byId;
        bool heard;
    } cases[] = {
        {"test_mic", true, true},
        {"Test Microphone", false, true},          // its description
        {"test_mic", false, true},                 // by name, its server name
        {"quiet_speaker.monitor", true, false},    // another source: the quiet one
        {"a microphone since unplugged", false, false}, // the default source, the quiet one
    };
    for (const auto &c : cases) {
        if (c.byId)
            cast()->setMicrophoneById(c.microphone);
        else
            cast()->setMicrophoneByName(c.microphone);
        const testsupport::Loudness loudness = recordedLoudness(QStringLiteral("microphone"));
        if (c.heard)
            EXPECT_GT(loudness.meanDb, kHeard) << c.microphone;
        else
            EXPECT_LT(loudness.meanDb, kSilent) << c.microphone;
    }
}

TEST_F(CastSound, AMutedMicrophoneIsSilence)
{
    const testsupport::Loudness muted = recordedLoudness(QStringLiteral("muted"), [this] { EXPECT_TRUE(cast()->muteMic(true)); });
    EXPECT_LT(muted.meanDb, kSilent);
    const testsupport::Loudness heard = recordedLoudness(QStringLiteral("heard"), [this] { EXPECT_TRUE(cast()->muteMic(false)); });
    EXPECT_GT(heard.meanDb, kHeard);
}

TEST_F(CastSound, GainTwoIsLouderThanGainOne)
{
    const testsupport::Loudness one = recordedLoudness(QStringLiteral("gain1"));
    cast()->setMicrophoneGain(2);
    const testsupport::Loudness two = recordedLoudness(QStringLiteral("gain2"));
    EXPECT_NEAR(two.meanDb - one.meanDb, 6.0, 2.0) << "twice the amplitude";
}

TEST_F(CastSound, AToneOfTheChosenSpeakerIsInTheStream)
{
    const struct
    {
        const char *speaker;
        bool byId;
        const char *stream;
    } cases[] = {{"class_speaker", true, "byid"}, {"Class Speaker", false, "byname"}};
    for (const auto &c : cases) {
        startServer();
        if (c.byId)
            cast()->setSpeakerById(c.speaker);
        else
            cast()->setSpeakerByName(c.speaker);
        callbacks::clear();
        ASSERT_EQ(cast()->start(cardPush(m_server.url(), QString::fromLatin1(c.stream))), 0);
        EXPECT_TRUE(cast()->muteMic(true)) << "only the speaker is heard";
        ASSERT_TRUE(waitForStatuses(3));
        EXPECT_TRUE(cast()->muteMic(false));
        cast()->stop();
        m_server.stop();
        const testsupport::Loudness loudness = testsupport::loudnessOf(m_server.recording(QString::fromLatin1(c.stream)), 1.0, 1.0);
        EXPECT_GT(loudness.meanDb, kHeard) << c.speaker;
    }
}
