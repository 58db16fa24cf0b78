// The stream's sound without a sound server: a synthetic source, silent (the track is there all
// the same), or a tone where the layer's setting asks for one; muting works on it.
#include "castfixture.h"

#include <testsupport/mediaprobe.h>

using namespace castcoretest;

namespace {

class CastNoSound : public CastTest
{
protected:
    testsupport::Loudness recordedLoudness(const QString &name)
    {
        const QString path = filePath(name);
        EXPECT_EQ(cast()->startRecord(path.toLocal8Bit().constData()), 0);
        EXPECT_TRUE(cast()->muteMic(false)) << "the synthetic sound is captured";
        letRun(2500);
        EXPECT_LE(cast()->stopRecord(), 0);
        EXPECT_EQ(testsupport::streamOf(testsupport::probeMedia(path), QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(),
                  QStringLiteral("aac"));
        return testsupport::loudnessOf(path, 1.0, 1.2);
    }
};

} // namespace

TEST_F(CastNoSound, TheTrackIsSilent)
{
    const testsupport::Loudness loudness = recordedLoudness(QStringLiteral("silent.flv"));
    ASSERT_TRUE(loudness.measured);
    EXPECT_LT(loudness.maxDb, -80);

    ASSERT_EQ(cast()->start(cardPush(QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(closedPort()), QStringLiteral("s"))), 0);
    ASSERT_TRUE(waitForStatuses(2));
    EXPECT_EQ((callbacks::statuses().back().status.state >> 16) & 0xffu, 2u) << "synthetic sound";
}

TEST_F(CastNoSound, TheLayersSettingGivesATone)
{
    qputenv("CASTCORE_SYNTHETIC_TONE", "440");
    const testsupport::Loudness loudness = recordedLoudness(QStringLiteral("tone.flv"));
    qunsetenv("CASTCORE_SYNTHETIC_TONE");
    EXPECT_GT(loudness.meanDb, -20);
}
