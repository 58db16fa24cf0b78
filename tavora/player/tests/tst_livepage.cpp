// The live page on the build's sample HLS stream over a local HTTP server: what the engine plays
// (recorded), the picture of the variant it takes from a master playlist at an address with a
// space and non-ASCII text, a media playlist alone, and a playlist of MPEG-TS segments refused.
#include "playertestsupport.h"

#include <player/kxwebengineview.h>
#include <player/mediapage.h>

#include <testsupport/gallery.h>
#include <testsupport/localhttpserver.h>

#include <QImage>

#include <gtest/gtest.h>

#include <iostream>

using playertest::Probed;

namespace {

// The sample stream's folder, under a path that needs encoding.
const QString StreamPath = QString::fromUtf8("/live stream/直播");

// Each test gets its own HTTP server with the sample stream and its own shown view. A test loads a
// page through mediapage::livePageUrl, waits on the page's script state, then checks the grabbed
// picture and how often the server was asked for each file. Streams are addressed in plain text
// but counted by their encoded path, so a hit also shows that the address was encoded correctly on
// its way.
class LivePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test waits through its long timeouts on
        // a server that never started.
        ASSERT_TRUE(m_server.start());
        ASSERT_TRUE(playertest::routeSampleStream(m_server, StreamPath));
        // The sample points in showsTheSamplePicture() are given for a view of 640 by 360 and have
        // to change with this size.
        m_view.setGeometry(0, 0, 640, 360);
        m_view.show();
    }

    // The path as the page's requests carry it.
    static QString encodedPath(const QString &file) { return playertest::encodedStreamPath(StreamPath, file); }

    // Leaves the space and the non-ASCII characters as they are. Encoding them here would take
    // that work away from the code under test.
    QString streamUrl(const QString &file) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()) + StreamPath + QLatin1Char('/') + file;
    }

    // The page plays (its own answer, so not an earlier page's picture) and the four quadrants of the
    // sample picture show in the view's grab.
    bool showsTheSamplePicture()
    {
        // Playback has to pass half a second before any pixel is read. Together the two waits can
        // take up to a minute when the picture never appears.
        if (!m_view.waitFor(QStringLiteral("document.getElementById('video').currentTime > 0.5"), true, 30000))
            return false;
        return testsupport::waitUntil(
            [&] {
                const QImage shot = m_view.grab().toImage();
                const QPoint centres[] = {{160, 90}, {480, 90}, {160, 250}, {480, 250}};
                const QColor colours[] = {QColor(0x00, 0xCD, 0xF0), QColor(0xFF, 0x9F, 0x1C), QColor(0x25, 0x47, 0x5C),
                                          QColor(0xF4, 0xF1, 0xE8)};
                // The points are in view coordinates, while the grab can have more pixels on a
                // scaled display. With a grab 1280 wide, (160, 90) is read at (320, 180). The
                // tolerance of 24 leaves room for the colour shifts of lossy video.
                for (int i = 0; i < 4; ++i) {
                    if (!widgetprobe::near(shot.pixelColor(centres[i] * shot.width() / 640), colours[i], 24))
                        return false;
                }
                return true;
            },
            30000);
    }

    // The main window comes before the view that uses its widget as parent, so the view is
    // destroyed first, while its parent and the server still exist.
    playertest::MainWindow m_main;
    LocalHttpServer m_server;
    Probed<KxWebEngineView> m_view{m_main.widget(), false};
};

} // namespace

TEST_F(LivePage, TheEnginePlaysAVariantOfTheMasterPlaylist)
{
    m_view.loadUrl(mediapage::livePageUrl(streamUrl(QStringLiteral("master.m3u8"))));
    ASSERT_TRUE(m_view.waitFor(QStringLiteral("document.readyState"), QStringLiteral("complete")));
    // What this engine takes, for the record.
    const QString video = QStringLiteral("document.createElement('video')");
    // The canPlayType answers are texts and are only recorded. What the test expects is decided by
    // the two MediaSource answers below.
    const QString mp4 = m_view.ask(video + QStringLiteral(".canPlayType('video/mp4; codecs=\"avc1.42E01E, mp4a.40.2\"')")).toString();
    const QString mp3 = m_view.ask(video + QStringLiteral(".canPlayType('audio/mpeg')")).toString();
    const bool h264 = m_view.ask(QStringLiteral("MediaSource.isTypeSupported('video/mp4; codecs=\"avc1.42c01e,mp4a.40.2\"')")).toBool();
    const bool vp9 = m_view.ask(QStringLiteral("MediaSource.isTypeSupported('video/mp4; codecs=\"vp09.00.10.08,opus\"')")).toBool();
    std::cout << "engine: canPlayType MP4 (H.264/AAC) \"" << mp4.toStdString() << "\", MP3 \"" << mp3.toStdString()
              << "\"; MediaSource H.264/AAC in fMP4 " << h264 << ", VP9/Opus in fMP4 " << vp9 << std::endl;
    RecordProperty("canPlayType_mp4_h264_aac", mp4.toStdString());
    RecordProperty("canPlayType_mp3", mp3.toStdString());
    RecordProperty("mse_h264_aac", h264);
    RecordProperty("mse_vp9_opus", vp9);
    ASSERT_TRUE(h264 || vp9) << "the engine takes neither variant of the sample stream";

    EXPECT_TRUE(showsTheSamplePicture());
    // The first variant the engine takes, and only that one.
    const QString taken = h264 ? QStringLiteral("h264") : QStringLiteral("vp9");
    const QString other = h264 ? QStringLiteral("vp9") : QStringLiteral("h264");
    // One request for the init segment of the taken variant and none for the other's playlist: the
    // page chooses from the master playlist and does not try variants in turn.
    EXPECT_EQ(m_server.hits(encodedPath(taken + QStringLiteral("/init.mp4"))), 1);
    EXPECT_EQ(m_server.hits(encodedPath(other + QStringLiteral("/index.m3u8"))), 0);
    // Compared with a JSON true, so an answer of another type, such as null from a failed script,
    // does not pass as hidden.
    EXPECT_EQ(m_view.ask(QStringLiteral("document.getElementById('note').hidden")), QJsonValue(true));
}

TEST_F(LivePage, AMediaPlaylistAloneTakesItsCodecsFromTheStream)
{
    // Without a stream the page shows its note. That makes it a known starting state, which the
    // loop returns to between variants.
    m_view.loadUrl(mediapage::livePageUrl(QString()));
    ASSERT_TRUE(m_view.waitFor(QStringLiteral("document.getElementById('note').hidden"), false)) << "no stream given";
    // The codec texts serve only to ask the engine what it supports. The page is given just the
    // media playlist's address and has to find the codecs itself.
    const std::pair<QString, QString> variants[] = {{QStringLiteral("h264"), QStringLiteral("avc1.42c01e,mp4a.40.2")},
                                                    {QStringLiteral("vp9"), QStringLiteral("vp09.00.10.08,opus")}};
    for (const auto &variant : variants) {
        SCOPED_TRACE(variant.first.toStdString());
        // A variant the engine lacks is skipped and not counted as a failure, since codec support
        // differs between engine builds.
        if (!m_view.ask(QStringLiteral("MediaSource.isTypeSupported('video/mp4; codecs=\"%1\"')").arg(variant.second)).toBool())
            continue;
        m_view.loadUrl(mediapage::livePageUrl(streamUrl(variant.first + QStringLiteral("/index.m3u8"))));
        EXPECT_TRUE(showsTheSamplePicture());
        EXPECT_EQ(m_view.ask(QStringLiteral("document.getElementById('note').hidden")), QJsonValue(true));
        m_view.loadUrl(mediapage::livePageUrl(QString()));
        // The note being visible again proves that the previous playing page is gone, so the next
        // variant cannot pass on the old page's picture.
        ASSERT_TRUE(m_view.waitFor(QStringLiteral("document.getElementById('note').hidden"), false));
    }
}

TEST_F(LivePage, ALivePlaylistIsFollowedFromNearItsEnd)
{
    // A live window over the sample's segments: first 0 to 3, later 2 to 5.
    const auto window = [&](int first, int last) {
        // There is no end tag, which is what makes the playlist live and obliges a player to load
        // it again. The media sequence carries the number of the first segment, so a segment keeps
        // its identity when the window moves.
        QByteArray text = "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:" +
                          QByteArray::number(first) + "\n#EXT-X-MAP:URI=\"init.mp4\"\n";
        for (int i = first; i <= last; ++i)
            text += "#EXTINF:2.000000,\nseg" + QByteArray::number(i) + ".m4s\n";
        LocalHttpServer::Reply reply;
        reply.body = text;
        reply.contentType = "application/vnd.apple.mpegurl";
        // Routed inside the vp9 folder because init.mp4 and the segment names are relative to the
        // playlist's address. Calling this again for the same path swaps the playlist the page
        // gets at its next reload.
        m_server.route(encodedPath(QStringLiteral("vp9/live.m3u8")), reply);
    };
    window(0, 3);
    m_view.loadUrl(mediapage::livePageUrl(streamUrl(QStringLiteral("vp9/live.m3u8"))));
    EXPECT_TRUE(showsTheSamplePicture());
    // Moved only after the picture shows, so the starting point was chosen from the first window.
    // Segments 2 and 3 are in both windows and must not be fetched again.
    window(2, 5);
    // seg5 is named only in the second window, so its request proves that the playlist was read
    // again.
    EXPECT_TRUE(testsupport::waitUntil([&] { return m_server.hits(encodedPath(QStringLiteral("vp9/seg5.m4s"))) == 1; }, 20000));
    // With segments 0 to 3 listed, three before the end means starting at seg1; seg0 is never
    // requested.
    EXPECT_EQ(m_server.hits(encodedPath(QStringLiteral("vp9/seg0.m4s"))), 0) << "three segments before the end";
    EXPECT_EQ(m_server.hits(encodedPath(QStringLiteral("vp9/seg1.m4s"))), 1);
    EXPECT_EQ(m_server.hits(encodedPath(QStringLiteral("vp9/seg3.m4s"))), 1) << "each segment once";
    EXPECT_GE(m_server.hits(encodedPath(QStringLiteral("vp9/live.m3u8"))), 2);
}

TEST_F(LivePage, MpegTsSegmentsAreNotPlayed)
{
    LocalHttpServer::Reply playlist;
    playlist.body = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nseg0.ts\n#EXTINF:2.0,\nseg1.ts\n";
    playlist.contentType = "application/vnd.apple.mpegurl";
    m_server.route(QStringLiteral("/ts/index.m3u8"), playlist);
    m_view.loadUrl(mediapage::livePageUrl(m_server.url(QStringLiteral("/ts/index.m3u8"))));
    ASSERT_TRUE(m_view.waitFor(QStringLiteral("document.getElementById('note').hidden"), false));
    EXPECT_TRUE(m_view.ask(QStringLiteral("document.getElementById('note').textContent")).toString().contains(QStringLiteral("MPEG-TS")));
    // The refusal is made from the playlist alone, before any segment is requested.
    EXPECT_EQ(m_server.hits(QStringLiteral("/ts/seg0.ts")), 0);
    testsupport::waitUntil([] { return false; }, 200); // the note painted
    gallery::Sheet sheet(QStringLiteral("Live page"), 700);
    sheet.add(QStringLiteral("a playlist of MPEG-TS segments"), m_view.grab());
    EXPECT_FALSE(gallery::save(QStringLiteral("live-page-refused"), sheet.finish()).isEmpty());
}
