// Recordings into FLV files: alone (the whole display), during a push (the stream's picture) and
// across a push's start and stop (one picture size throughout, the card while the push ran);
// their streams, codecs, sizes and durations as ffprobe reads them; and the refusals.
#include "castfixture.h"

#include <testsupport/mediaprobe.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>

using namespace castcoretest;

namespace {

class CastRecord : public CastTest
{
protected:
    // A recording's file as ffprobe reads it: H.264 of the size and AAC of the rate and channels,
    // lasting what was recorded within half a second.
    void expectRecording(const QString &path, QSize size, int sampleRate, int channels, double seconds)
    {
        const QJsonObject probe = testsupport::probeMedia(path);
        const QJsonObject video = testsupport::streamOf(probe, QStringLiteral("video"));
        const QJsonObject audio = testsupport::streamOf(probe, QStringLiteral("audio"));
        EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264")) << path.toStdString();
        EXPECT_EQ(QSize(video.value(QStringLiteral("width")).toInt(), video.value(QStringLiteral("height")).toInt()), size);
        EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
        EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString().toInt(), sampleRate);
        EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), channels);
        const double duration = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
        EXPECT_NEAR(duration, seconds, 0.5);
    }

    // Records for about ms milliseconds (with what runs); how long it was, in seconds.
    static double recordFor(int ms, const QElapsedTimer &since)
    {
        letRun(ms);
        return since.elapsed() / 1000.0;
    }
};

// The card's place on the display, relative to it (1920 x 1080).
const QRectF cardOnTheDisplay(100.0 / 1920, 100.0 / 1080, 640.0 / 1920, 360.0 / 1080);

} // namespace

TEST_F(CastRecord, ARecordingAloneHoldsTheWholeDisplay)
{
    showCard();
    const QString path = filePath(QStringLiteral("alone.flv"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(cast()->startRecord(path.toLocal8Bit().constData()), 0);
    const double seconds = recordFor(3000, clock);
    EXPECT_LE(cast()->stopRecord(), 0);
    expectRecording(path, {1920, 1080}, 48000, 2, seconds);
    EXPECT_TRUE(showsTheCard(testsupport::pictureOf(path, 1.5), cardOnTheDisplay));
}

TEST_F(CastRecord, ARecordingDuringAPushHasTheStreamsPicture)
{
    startServer();
    showCard();
    ASSERT_EQ(cast()->start(cardPush(m_server.url(), QStringLiteral("pushed"))), 0);
    const QString path = filePath(QStringLiteral("during.flv"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(cast()->startRecord(path.toLocal8Bit().constData()), 0);
    const double seconds = recordFor(3000, clock);
    EXPECT_LE(cast()->stopRecord(), 0);
    expectRecording(path, {480, 270}, 44100, 1, seconds);
    EXPECT_TRUE(showsTheCard(testsupport::pictureOf(path, 1.5), QRectF(0, 0, 1, 1)));
}

TEST_F(CastRecord, ARecordingAcrossAPushKeepsItsPictureSize)
{
    startServer();
    showCard();
    const QString path = filePath(QStringLiteral("across.flv"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(cast()->startRecord(path.toLocal8Bit().constData()), 0);
    const double pushFrom = recordFor(2000, clock);
    ASSERT_EQ(cast()->start(cardPush(m_server.url(), QStringLiteral("across"), {640, 360})), 0);
    const double pushTo = recordFor(3000, clock);
    cast()->stop();
    const double seconds = recordFor(2000, clock);
    EXPECT_LE(cast()->stopRecord(), 0);

    expectRecording(path, {1920, 1080}, 48000, 2, seconds);
    // Before and after the push the whole display, during it the card (the stream's area) filling
    // the picture, always at the recording's size.
    const QImage before = testsupport::pictureOf(path, pushFrom / 2);
    const QImage during = testsupport::pictureOf(path, (pushFrom + pushTo) / 2);
    const QImage after = testsupport::pictureOf(path, (pushTo + seconds) / 2);
    EXPECT_TRUE(showsTheCard(before, cardOnTheDisplay));
    EXPECT_TRUE(showsTheCard(during, QRectF(0, 0, 1, 1)));
    EXPECT_TRUE(showsTheCard(after, cardOnTheDisplay));
    for (const QImage &picture : {before, during, after})
        EXPECT_EQ(picture.size(), QSize(1920, 1080));
    EXPECT_GT(testsupport::probeMedia(m_server.recording(QStringLiteral("across"))).value(QStringLiteral("format")).toObject()
                  .value(QStringLiteral("duration")).toString().toDouble(),
              1.0)
        << "the push went on meanwhile";
}

TEST_F(CastRecord, RecordingsThatCannotBeginOrEndAreRefused)
{
    EXPECT_GT(cast()->stopRecord(), 0) << "no recording to stop";
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"a folder that does not exist", filePath(QStringLiteral("missing/folder/file.flv"))},
        {"a folder", m_folder.path()},
        {"no path", QString()},
    };
    for (const auto &c : cases)
        EXPECT_GT(cast()->startRecord(c.path.toLocal8Bit().constData()), 0) << c.what;
    EXPECT_GT(cast()->startRecord(nullptr), 0);
    EXPECT_GT(cast()->stopRecord(), 0) << "none began";

    const QString path = filePath(QStringLiteral("once.flv"));
    ASSERT_EQ(cast()->startRecord(path.toLocal8Bit().constData()), 0);
    EXPECT_GT(cast()->startRecord(filePath(QStringLiteral("twice.flv")).toLocal8Bit().constData()), 0) << "one runs already";
    EXPECT_FALSE(QFileInfo::exists(filePath(QStringLiteral("twice.flv"))));
    EXPECT_LE(cast()->stopRecord(), 0);
    EXPECT_GT(cast()->stopRecord(), 0) << "stopped already";
}
