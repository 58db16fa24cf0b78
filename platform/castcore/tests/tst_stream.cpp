// A push of the colour card to the local RTMP server: what the server gets (H.264 at the output
// size and frame rate, AAC at the sample rate and channels, the card's colours), what it records,
// and the status on the library's thread, connected, near the bit rate.
#include "castfixture.h"

#include <testsupport/mediaprobe.h>
#include <testsupport/waituntil.h>

#include <QJsonObject>

using namespace castcoretest;

namespace {

class CastStream : public CastTest
{
};

} // namespace

TEST_F(CastStream, TheServerGetsTheCardAsH264AndAac)
{
    startServer();
    showCard();
    ASSERT_EQ(cast()->start(cardPush(m_server.url(), QStringLiteral("card"))), 0);
    ASSERT_TRUE(testsupport::waitUntil([] {
        const auto statuses = callbacks::statuses();
        return !statuses.empty() && statuses.back().status.connected();
    }));

    const QJsonObject probe = testsupport::probeMedia(m_server.streamUrl(QStringLiteral("card")));
    const QJsonObject video = testsupport::streamOf(probe, QStringLiteral("video"));
    const QJsonObject audio = testsupport::streamOf(probe, QStringLiteral("audio"));
    EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 480);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 270);
    EXPECT_EQ(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("15/1"));
    EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("44100"));
    EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), 1);

    // The card fills the picture: the whole capture area, scaled.
    EXPECT_TRUE(showsTheCard(testsupport::pictureOf(m_server.streamUrl(QStringLiteral("card"))), QRectF(0, 0, 1, 1)));

    cast()->stop();
    m_server.stop();
    const QJsonObject recorded = testsupport::probeMedia(m_server.recording(QStringLiteral("card")));
    EXPECT_EQ(testsupport::streamOf(recorded, QStringLiteral("video")).value(QStringLiteral("codec_name")).toString(),
              QStringLiteral("h264"));
    EXPECT_EQ(testsupport::streamOf(recorded, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(),
              QStringLiteral("aac"));
    EXPECT_GT(recorded.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble(), 1.0)
        << "the server's own recording holds the stream";
}

TEST_F(CastStream, TheStatusComesOnALibraryThreadConnectedNearTheBitRate)
{
    startServer();
    showCard();
    ASSERT_EQ(cast()->start(cardPush(m_server.url(), QStringLiteral("rate"))), 0);
    // The rate settles within a few seconds; the last three reports count.
    ASSERT_TRUE(waitForStatuses(7));
    const std::vector<StatusRecord> statuses = callbacks::statuses();
    for (const StatusRecord &record : statuses)
        EXPECT_NE(record.thread, std::this_thread::get_id()) << "the status comes on a thread of the library";
    double bytes = 0;
    for (std::size_t i = statuses.size() - 3; i < statuses.size(); ++i) {
        const NDStreamStatus &status = statuses[i].status;
        EXPECT_TRUE(status.connected());
        EXPECT_EQ(status.outputWidth, 480u);
        EXPECT_EQ(status.outputHeight, 270u);
        EXPECT_EQ(status.frameRate, 15u);
        EXPECT_EQ(status.bitRateKbps, 464u);
        EXPECT_GE(status.framesCaptured, 8u) << "about 15 a second";
        EXPECT_GE(status.framesSent, 8u);
        bytes += status.bytesPerSecond;
    }
    const double kbps = bytes / 3 * 8 / 1000;
    EXPECT_GT(kbps, 464 * 0.6) << "video 400 and audio 64 kbit/s";
    EXPECT_LT(kbps, 464 * 1.4);
    EXPECT_GT(statuses.back().status.elapsedSeconds, 5u);
    EXPECT_GT(statuses.back().status.totalKilobytes, 5u * 464 / 8 / 2);
}
