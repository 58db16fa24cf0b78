// The media page: filling it from tables (every placeholder at every occurrence, the start
// positions, the gain, an empty address, a missing file, the escaping), the live page's address,
// and the installed page playing the build's sample media in the real engine: duration and picture
// size, time updates, the end, a missing file, the later source, seeking in both play states.
#include "playertestsupport.h"

#include "playerrules.h"

#include <player/kxwebengineview.h>
#include <player/mediapage.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using playertest::Probed;

namespace {

// Two elements carry the same five placeholders, so a filling that replaces only the first
// occurrence leaves the second one raw and fails the comparison.
const QString Template = QStringLiteral(
    "<div data-play-url=\"${play-url}\" data-play-type=\"${play-type}\" data-play-time=\"${play-time}\" "
    "data-play-auto=\"${play-auto}\" data-play-gain=\"${play-gain}\"></div>\n"
    "<p data-play-url=\"${play-url}\" data-play-type=\"${play-type}\" data-play-time=\"${play-time}\" "
    "data-play-auto=\"${play-auto}\" data-play-gain=\"${play-gain}\"></p>");

// One arg() call puts the attributes at both %1 marks and does not scan the inserted text again,
// so a row whose own address holds "%1" keeps it in the expected page.
QString twice(const QString &attributes)
{
    return QStringLiteral("<div %1></div>\n<p %1></p>").arg(attributes);
}

} // namespace

TEST(MediaPageFilling, EveryPlaceholderAtEveryOccurrence)
{
    struct Row
    {
        QString url;
        // The start goes in as milliseconds and comes out as seconds: 90000 gives "90", and
        // 1234567 gives "1234.57" because the text has six significant digits.
        int type, startMs;
        bool autoPlay;
        int gain;
        QString attributes;
    };
    // Type 7 is in the rows to show that a type other than 0 and 1 is written as "0". The last row
    // also proves that a filled value is not searched for placeholders again: its "${play-type}"
    // would otherwise turn into "0".
    const Row rows[] = {
        {"https://m.example/v.mp4", 0, 0, true, 1,
         R"(data-play-url="https://m.example/v.mp4" data-play-type="0" data-play-time="0" data-play-auto="true" data-play-gain="1")"},
        {"a.mp3", 1, 90000, false, 8,
         R"(data-play-url="a.mp3" data-play-type="1" data-play-time="90" data-play-auto="false" data-play-gain="8")"},
        {"a.mp3", 1, 1234567, false, 1,
         R"(data-play-url="a.mp3" data-play-type="1" data-play-time="1234.57" data-play-auto="false" data-play-gain="1")"},
        {"a.mp3", 7, 12500, true, 1,
         R"(data-play-url="a.mp3" data-play-type="0" data-play-time="12.5" data-play-auto="true" data-play-gain="1")"},
        // The five characters of an attribute become entities; "%1" and "${play-type}" stay text.
        {R"(x?a=1&b=<i>"q"'s'%1${play-type})", 0, 0, true, 1,
         R"(data-play-url="x?a=1&amp;b=&lt;i&gt;&quot;q&quot;&#39;s&#39;%1${play-type}" data-play-type="0" data-play-time="0" data-play-auto="true" data-play-gain="1")"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.url.toStdString());
        EXPECT_EQ(playerrules::filledMediaPage(Template, row.url, row.type, row.startMs, row.autoPlay, row.gain),
                  twice(row.attributes));
    }
    // The page comes back as it was, with even the start of 5000 ms left out.
    EXPECT_EQ(playerrules::filledMediaPage(Template, QString(), 0, 5000, true, 1), Template) << "an empty address fills nothing";
}

TEST(MediaPageFilling, SecondsAndTheLivePageAddress)
{
    // Six significant digits with trailing zeros dropped. The exponent form appears once the whole
    // part needs more than six digits, as in 1234567, or the value is under 0.0001, as in
    // 0.000012.
    const std::pair<double, const char *> seconds[] = {{12.5, "12.5"}, {0, "0"}, {1234.567, "1234.57"},
                                                       {1234567, "1.23457e+06"}, {0.000012, "1.2e-05"}};
    for (const auto &s : seconds)
        EXPECT_EQ(playerrules::secondsText(s.first), QLatin1String(s.second));

    // The medium's address becomes one query value, so its own ":", "/", "?", "=" and "&" must be
    // encoded, or "&t=" would read as a second parameter of the page. Other characters go as their
    // UTF-8 bytes: 直 is E7 9B B4.
    EXPECT_EQ(playerrules::livePageAddress(QStringLiteral("/opt/tavora/m3u8-player.html"),
                                           QString::fromUtf8("http://live.example/a b/直播.m3u8?k=1&t=~x")),
              QStringLiteral("file:///opt/tavora/m3u8-player.html?play_url=http%3A%2F%2Flive.example%2Fa%20b%2F"
                             "%E7%9B%B4%E6%92%AD.m3u8%3Fk%3D1%26t%3D~x"));
    // The page's path is encoded too, its space becoming %20, while letters, digits and "-", ".",
    // "_", "~" stay as they are in the value.
    EXPECT_EQ(playerrules::livePageAddress(QStringLiteral("/my programs/m3u8-player.html"), QStringLiteral("A-z0.9_~")),
              QStringLiteral("file:///my%20programs/m3u8-player.html?play_url=A-z0.9_~"));
    // The live page is looked for beside the running executable. The expected text is encoded
    // through QUrl, so the test also holds in a build folder whose path has spaces.
    EXPECT_EQ(mediapage::livePageUrl(QStringLiteral("x")),
              QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/m3u8-player.html"))
                      .toString(QUrl::FullyEncoded) + QStringLiteral("?play_url=x"));
}

TEST(MediaPageFilling, TheFileIsReadWholeAndAMissingOneGivesNothing)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Chinese text after the last placeholder shows that the file is read to its end and
    // decoded as UTF-8.
    file.write(QString(Template + QString::fromUtf8("\n<!-- 播放 -->")).toUtf8());
    // Closing writes out the buffered text; filledPageFile opens the file by its name and could
    // otherwise find it empty.
    file.close();
    EXPECT_EQ(mediapage::filledPageFile(file.fileName(), QStringLiteral("v.webm"), 0, 0, false, 1),
              twice(R"(data-play-url="v.webm" data-play-type="0" data-play-time="0" data-play-auto="false" data-play-gain="1")") +
                  QString::fromUtf8("\n<!-- 播放 -->"));
    // QString compares a null and an empty string as equal, so this accepts either.
    EXPECT_EQ(mediapage::filledPageFile(folder.filePath(QStringLiteral("none.html")), QStringLiteral("v.webm"), 0, 0, false, 1),
              QString());
    // The installed page carries every placeholder.
    const QString installed = mediapage::filledPageFile(mediapage::mediaPageFile(), QString(), 0, 0, false, 1);
    // Both %1 marks take the name, giving data-play-url="${play-url}" for the first. The empty
    // address above leaves the placeholders in place to be found, and an unreadable page would
    // fail here as empty text.
    for (const char *name : {"play-url", "play-type", "play-time", "play-auto", "play-gain"})
        EXPECT_TRUE(installed.contains(QStringLiteral("data-%1=\"${%1}\"").arg(QLatin1String(name)))) << name;
}

namespace {

// The installed media page in a shown view of the main window.
class MediaPagePlaying : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view.setGeometry(0, 0, 640, 360);
        m_view.show();
    }

    void load(const QString &url, int type, int startMs, bool autoPlay)
    {
        mediapage::loadMediaPage(&m_view, url, type, startMs, autoPlay, 1);
    }

    // The selector takes whichever element the page has put into #player, video or audio. An
    // answer that is not a number gives -1, which cannot pass for the start position 0.
    double currentTime() { return m_view.ask(QStringLiteral("document.querySelector('#player > *').currentTime")).toDouble(-1); }
    QJsonValue paused() { return m_view.ask(QStringLiteral("document.querySelector('#player > *').paused")); }

    // Must stay declared before m_view: the view is built with this window's widget as its parent,
    // and is destroyed first, before a parent could delete a child that is a member here.
    playertest::MainWindow m_main;
    Probed<KxWebEngineView> m_view{m_main.widget(), false};
};

} // namespace

TEST_F(MediaPagePlaying, AVideoReportsItsDurationSizeTimesAndEnd)
{
    // The spies are connected before the load so that no early signal is missed.
    QSignalSpy loaded(&m_view, &KxWebEngineView::mediaLoadSuccess);
    QSignalSpy times(&m_view, &KxWebEngineView::curPlayTimeChanged);
    QSignalSpy finished(&m_view, &KxWebEngineView::mediaPlayFinished);
    load(playertest::sampleMediaUrl(QStringLiteral("video-16x9.webm")), 0, 0, true);
    ASSERT_TRUE(loaded.wait(20000));
    // The duration is in milliseconds, here with a tolerance of one percent.
    EXPECT_NEAR(m_view.getDuration(), 6000, 60);
    EXPECT_EQ(m_view.getVideoWidth(), 640);
    EXPECT_EQ(m_view.getVideoHeight(), 360);
    EXPECT_EQ(m_view.ask(QStringLiteral("document.querySelector('#player > *').tagName")), QJsonValue("VIDEO"));
    // Time updates while it plays, growing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !times.isEmpty() && times.last().at(0).value<long>() >= 800; }, 15000));
    // Starting below zero lets a first update of 0 pass; equal neighbours pass too, only a step
    // back fails.
    long previous = -1;
    for (const QList<QVariant> &t : times) {
        EXPECT_GE(t.at(0).value<long>(), previous);
        previous = t.at(0).value<long>();
    }
    // This takes seconds, unlike the reported times. From 5.2 of about 6 seconds, some 0.8 seconds
    // of playing remain until the end.
    m_view.setPlayProgress(5.2);
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(loaded.size(), 1);
}

TEST_F(MediaPagePlaying, AFilledStartAndAudio)
{
    QSignalSpy loaded(&m_view, &KxWebEngineView::mediaLoadSuccess);
    load(playertest::sampleMediaUrl(QStringLiteral("audio-4s.webm")), 1, 2500, false);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_NEAR(m_view.getDuration(), 4000, 60);
    EXPECT_EQ(m_view.getVideoWidth(), 0);
    EXPECT_EQ(m_view.getVideoHeight(), 0);
    EXPECT_EQ(m_view.ask(QStringLiteral("document.querySelector('#player > *').tagName")), QJsonValue("AUDIO"));
    EXPECT_EQ(paused(), QJsonValue(true));
    // The 2500 ms were filled in as "2.5". The exact comparison works because the paused clock
    // stands still and 2.5 has an exact binary form.
    EXPECT_DOUBLE_EQ(currentTime(), 2.5);
}

TEST_F(MediaPagePlaying, AMissingFileIsAnError)
{
    QSignalSpy errors(&m_view, &KxWebEngineView::playError);
    QSignalSpy loaded(&m_view, &KxWebEngineView::mediaLoadSuccess);
    // Only the medium is missing; the page itself loads and reports the error. The test relies on
    // no file of this name in the temporary folder.
    load(QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("no-such-medium.webm"))).toString(), 0, 0, true);
    ASSERT_TRUE(errors.wait(20000));
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(MediaPagePlaying, AnEmptyAddressWaitsForASourceThatStaysPausedWithoutAutoplay)
{
    QSignalSpy loaded(&m_view, &KxWebEngineView::mediaLoadSuccess);
    load(QString(), 0, 0, true);
    // No media signal comes without a source, so the page's own function being defined is the sign
    // that its script has run.
    ASSERT_TRUE(m_view.waitFor(QStringLiteral("typeof changeSource"), QStringLiteral("function")));
    EXPECT_EQ(m_view.ask(QStringLiteral("document.getElementById('player').getAttribute('data-play-url')")),
              QJsonValue("${play-url}"));
    EXPECT_EQ(m_view.ask(QStringLiteral("document.getElementById('player').children.length")), QJsonValue(0));

    // Autoplay was true in the load above but false here, and the later call decides: the new
    // source stays paused at 0.
    m_view.setMediaSrcFunc(playertest::sampleMediaUrl(QStringLiteral("video-4x3.webm")), 0, false, 1);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(m_view.getVideoWidth(), 480);
    EXPECT_EQ(m_view.getVideoHeight(), 360);
    EXPECT_EQ(paused(), QJsonValue(true));
    EXPECT_DOUBLE_EQ(currentTime(), 0);

    // Seeking keeps the state: paused stays paused at the new position...
    m_view.setPlayProgress(1.5);
    // The seek takes effect in the page later than the call, hence the wait. Equality can be asked
    // for because the medium is paused; the checks during playing need a bound instead, as the
    // position moves on.
    ASSERT_TRUE(m_view.waitFor(QStringLiteral("document.querySelector('#player > *').currentTime"), 1.5));
    EXPECT_EQ(paused(), QJsonValue(true));
    // ... and playing goes on playing from it.
    m_view.playFunc();
    ASSERT_TRUE(m_view.waitFor(QStringLiteral("document.querySelector('#player > *').currentTime > 1.8"), true));
    m_view.setPlayProgress(4);
    ASSERT_TRUE(m_view.waitFor(QStringLiteral("document.querySelector('#player > *').currentTime >= 4"), true));
    EXPECT_EQ(paused(), QJsonValue(false));
    m_view.pauseFunc();
    EXPECT_TRUE(m_view.waitFor(QStringLiteral("document.querySelector('#player > *').paused"), true));
}

TEST_F(MediaPagePlaying, TheAddressReachesThePageUnchanged)
{
    // A copy of the sample whose address holds every character the filling escapes.
    QTemporaryDir folder;
    const QString name = QStringLiteral("it's <b> \"sample\" & more.webm");
    ASSERT_TRUE(QFile::copy(playertest::sampleMedia(QStringLiteral("video-16x9.webm")), folder.filePath(name)));
    // Joined as plain text, so that the quotes, brackets and ampersand reach the filling as they
    // are.
    const QString address = QStringLiteral("file://") + folder.path() + QLatin1Char('/') + name;
    QSignalSpy loaded(&m_view, &KxWebEngineView::mediaLoadSuccess);
    QSignalSpy errors(&m_view, &KxWebEngineView::playError);
    load(address, 0, 0, false);
    // Waiting for either signal ends the test soon after an error too, instead of using up the 20
    // seconds; the count at the end tells which one came.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !loaded.isEmpty() || !errors.isEmpty(); }, 20000));
    // The attribute is read after the HTML parser has turned the entities back, so equality means
    // each character was escaped exactly once; escaped twice, "&" would read "&amp;" here.
    EXPECT_EQ(m_view.ask(QStringLiteral("document.getElementById('player').getAttribute('data-play-url')")), QJsonValue(address));
    EXPECT_EQ(loaded.size(), 1);
}
