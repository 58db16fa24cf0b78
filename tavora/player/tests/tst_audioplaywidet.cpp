// The audio player with the installed media page in the real engine, playing the build's sample
// media under real mouse events: the teacher's medium end to end (the time text after loading and
// at a later position, the bar's rate), the buttons after setMediaInfo, play announcing the last
// position, the thumb's release and a press on the bar, the layout for others (who hear the medium
// too), the end of a medium, a medium that cannot be loaded, closing and moving; the time texts
// from tables; and pictures of the window (the gallery).
#include "playertestsupport.h"

#include "cprogressbar.h"
#include "playerrules.h"

#include <player/audioplaywidet.h>
#include <player/kxwebengineview.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <testsupport/gallery.h>
#include <testsupport/reportlog.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

constexpr int Teacher = 3;
constexpr int Student = 1;
const QString LongMedium = QStringLiteral("audio-185s.webm"); // 3 min 5 s
const QString ShortMedium = QStringLiteral("audio-4s.webm");

// Gives each test a main window and the teacher's role. The tests keep their player windows in
// locals, so these are destroyed before m_main, whose widget is their parent. A test that needs
// another role puts a second Role on top of m_teacher.
class AudioPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataSingleton::Instance()->setClassType(GlobalEnum::ClassTypeOVS);
        DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingWindow);
    }

    // A window of the main window at (200, 200); its page loads the medium.
    std::unique_ptr<AudioPlayWidet> open(const QString &title, const QString &medium, bool autoPlay, int startMs = 0)
    {
        // An empty medium is passed on as an empty URL, not as the path of the media folder, so a
        // test can open a window that has nothing to load yet.
        auto window = std::make_unique<AudioPlayWidet>(m_main.widget(), title,
                                                       medium.isEmpty() ? QString() : playertest::sampleMediaUrl(medium),
                                                       autoPlay, startMs, 1);
        window->move(200, 200);
        return window;
    }

    // The spy is created inside the call, so only a signal that arrives during the wait counts.
    // Call it before anything else runs the event loop after opening a window or setting a medium,
    // or the signal may already be gone and the wait lasts its full 20 seconds.
    static bool loaded(AudioPlayWidet *window)
    {
        QSignalSpy spy(window, &AudioPlayWidet::broadLoadSuccess);
        return spy.wait(20000);
    }

    static QString timeText(AudioPlayWidet *window) { return PlayerWindowProbe::timeText(*window); }
    static CProgressBar *bar(AudioPlayWidet *window) { return window->findChild<CProgressBar *>(QStringLiteral("m_pProgressBar")); }
    static ClickableLabel *button(AudioPlayWidet *window, const char *name)
    {
        return window->findChild<ClickableLabel *>(QLatin1String(name));
    }
    static KxWebEngineView *view(AudioPlayWidet *window) { return window->findChild<KxWebEngineView *>(); }
    static QString page(AudioPlayWidet *window, const char *expression)
    {
        return playertest::mediaValue(window, QStringLiteral("audio"), QLatin1String(expression));
    }
    static void clickButton(AudioPlayWidet *window, const char *name)
    {
        ASSERT_TRUE(playertest::clickChild(window, QLatin1String(name))) << name;
    }

    // The last position the window announced, once it has announced one of at least `ms`.
    static long playedTo(QSignalSpy &times, long ms)
    {
        // The last entry is read, not the first that reached `ms`, so the result can lie above it.
        // If the time runs out the result may be below `ms`, or -1 when nothing was announced,
        // which is why callers compare the returned value.
        testsupport::waitUntil([&] { return !times.isEmpty() && times.last().at(0).toLongLong() >= ms; }, 20000);
        return times.isEmpty() ? -1 : long(times.last().at(0).toLongLong());
    }

    // The x of the leftmost light pixel in the title's row (y 10 to 24), from `from` (right of the
    // buttons) up to the time text.
    static int titleStart(AudioPlayWidet *window, int from)
    {
        // The columns are scanned from left to right on one picture of the window, and the first
        // one with a bright, nearly opaque pixel wins. The search stops before x 210; -1 means
        // that no such pixel was found, which fails the callers' lower limits.
        const QImage shot = widgetprobe::shot(window);
        for (int x = from; x < 210; ++x) {
            for (int y = 10; y < 25; ++y) {
                if (qGray(shot.pixel(x, y)) > 160 && qAlpha(shot.pixel(x, y)) > 200)
                    return x;
            }
        }
        return -1;
    }

    playertest::MainWindow m_main;
    playertest::Role m_teacher{Teacher};
};

} // namespace

TEST(AudioPlayerTimes, TheTimeTextsFromTables)
{
    // Times are in milliseconds and parts of a second are cut off, not rounded: 185008 is 185
    // whole seconds, 3 min 5 s, and 3599999 still reads 59:59. At 3900000, which is 65 minutes,
    // the audio text shows 05:00 while the video text has an hours field and shows 01:05:00.
    struct Row
    {
        int cur, total;
        const char *audio, *video;
    };
    const Row rows[] = {
        {0, 185008, "00:00/03:05", "00:00:00/00:03:05"},
        {61000, 185008, "01:01/03:05", "00:01:01/00:03:05"},
        {3900000, 3900000, "05:00/05:00", "01:05:00/01:05:00"}, // the audio's minutes wrap at 60
        {3599999, 3600000, "59:59/00:00", "00:59:59/01:00:00"},
        {0, 3661000, "00:00/01:01", "00:00:00/01:01:01"},
        {999, 0, "00:00/00:00", "00:00:00/00:00:00"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(playerrules::audioTimeText(row.cur, row.total), QLatin1String(row.audio)) << row.cur;
        EXPECT_EQ(playerrules::videoTimeText(row.cur, row.total), QLatin1String(row.video)) << row.cur;
    }
}

TEST_F(AudioPlayer, TheTeachersMediumEndToEnd)
{
    auto window = open(QStringLiteral("Unit 3 listening"), LongMedium, false);
    QSignalSpy times(window.get(), &AudioPlayWidet::curPlayTimeChanged);
    // Checked before the event loop has run, so the page cannot have reported anything yet.
    EXPECT_FALSE(window->isVisible()) << "shown by the page's report";
    EXPECT_EQ(window->size(), QSize(320, 50));
    ASSERT_TRUE(loaded(window.get()));
    EXPECT_TRUE(window->isVisible());
    // The total comes from the page's report about the medium: 185 seconds and a fraction, shown
    // as 03:05.
    EXPECT_EQ(timeText(window.get()), QStringLiteral("00:00/03:05"));
    EXPECT_EQ(bar(window.get())->rate(), 0.0);
    EXPECT_FALSE(window->isPlaying());
    EXPECT_TRUE(button(window.get(), "m_pStartBtn")->isVisible());
    EXPECT_EQ(page(window.get(), "paused"), QStringLiteral("true"));

    window->seekTo(61000);
    // This is read straight after seekTo(), before the page can answer, so the window itself must
    // have moved the bar to 61000 / 185008, about 0.330.
    EXPECT_NEAR(bar(window.get())->rate(), 61000.0 / 185008, 0.001) << "seekTo moves the bar at once";
    EXPECT_TRUE(testsupport::waitUntil([&] { return timeText(window.get()) == QStringLiteral("01:01/03:05"); }, 20000))
        << timeText(window.get()).toStdString();
    // By now the page has reported the new position. The bar must still stand at about 0.330,
    // which lies within 0.01 of one third, so the report must not throw it back.
    EXPECT_NEAR(bar(window.get())->rate(), 1.0 / 3, 0.01);
    ASSERT_FALSE(times.isEmpty());
    // The position is announced although the medium is paused, so listeners learn of a seek
    // without any playing.
    EXPECT_EQ(times.last().at(0).toLongLong(), 61000);
    EXPECT_EQ(page(window.get(), "paused"), QStringLiteral("true")) << "a seek keeps it paused";
}

TEST_F(AudioPlayer, TheButtonsFollowSetMediaInfo)
{
    // As the phonetic-question dialog builds it: no medium until setMediaInfo.
    auto window = open(QString(), QString(), true);
    QSignalSpy times(window.get(), &AudioPlayWidet::curPlayTimeChanged);
    // The window was opened without a URL, so the load that loaded() waits for below is started by
    // this call.
    window->setMediaInfo(playertest::sampleMediaUrl(LongMedium), QStringLiteral("a-118"), true, 1);
    EXPECT_TRUE(window->isPlaying());
    // isVisibleTo() tells whether the button would show if the window did. The window is still
    // hidden until its page reports, so isVisible() would be false for both buttons and prove
    // nothing.
    EXPECT_FALSE(button(window.get(), "m_pStartBtn")->isVisibleTo(window.get()));
    EXPECT_TRUE(button(window.get(), "m_pPauseBtn")->isVisibleTo(window.get()));
    EXPECT_EQ(window->getMediaId(), QStringLiteral("a-118"));
    ASSERT_TRUE(loaded(window.get()));
    EXPECT_GT(playedTo(times, 300), 0) << "it plays by itself";

    window->setMediaInfo(playertest::sampleMediaUrl(ShortMedium), QStringLiteral("a-119"), false, 1);
    // Checked before the event loop runs again, so the old "03:05" total must be cleared by
    // setMediaInfo() itself and not by the new medium's report.
    EXPECT_EQ(timeText(window.get()), QString()) << "emptied until the new medium is known";
    EXPECT_FALSE(window->isPlaying());
    EXPECT_TRUE(button(window.get(), "m_pStartBtn")->isVisible());
    EXPECT_FALSE(button(window.get(), "m_pPauseBtn")->isVisibleTo(window.get()));
    // The same window announces a second load; the spy in loaded() is new, so the first medium's
    // signal does not count.
    ASSERT_TRUE(loaded(window.get()));
    EXPECT_EQ(timeText(window.get()), QStringLiteral("00:00/00:04"));
    EXPECT_EQ(page(window.get(), "paused"), QStringLiteral("true"));
    // Asks the page's audio element itself, which shows that the source was switched there and not
    // just in the window's own fields.
    EXPECT_TRUE(page(window.get(), "src").endsWith(ShortMedium));
}

TEST_F(AudioPlayer, PlayAnnouncesTheLastPositionNotZero)
{
    auto window = open(QStringLiteral("Unit 3"), LongMedium, true);
    const QString url = playertest::sampleMediaUrl(LongMedium);
    // The URL given here is the one expected back as the third argument of broadPause below.
    window->setUrlAndId(url, QStringLiteral("a-118"));
    QSignalSpy times(window.get(), &AudioPlayWidet::curPlayTimeChanged);
    QSignalSpy pauses(window.get(), &AudioPlayWidet::broadPause);
    QSignalSpy plays(window.get(), &AudioPlayWidet::broadPlay);
    ASSERT_TRUE(loaded(window.get()));
    // At least 1200 ms must have been played, so that a position wrongly reset to zero can be told
    // from the right one.
    ASSERT_GE(playedTo(times, 1200), 1200);

    // Taken after the loading, so the action names read at the end of the test come from the two
    // clicks.
    const qint64 mark = reportlog::mark();
    clickButton(window.get(), "m_pPauseBtn");
    ASSERT_EQ(pauses.size(), 1);
    EXPECT_EQ(pauses.at(0).at(1).toString(), QStringLiteral("Unit 3"));
    EXPECT_EQ(pauses.at(0).at(2).toString(), url);
    // The click reaches the page asynchronously, so its paused state is polled, while the signal
    // above is expected at once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("true"); }, 5000));
    EXPECT_FALSE(window->isPlaying());
    // The page's last report after the pause is the position play announces.
    testsupport::waitUntil([] { return false; }, 500);
    // Read after the half second of waiting, when a late report is already in the spy, and before
    // the start click, so that it is the value play has to repeat.
    const long last = long(times.last().at(0).toLongLong());
    EXPECT_GE(last, 1200);

    clickButton(window.get(), "m_pStartBtn");
    ASSERT_EQ(plays.size(), 1);
    // The position comes from the window's memory: it must equal the last one announced before the
    // click, 1200 ms or more.
    EXPECT_EQ(plays.at(0).at(0).toLongLong(), last);
    EXPECT_TRUE(window->isPlaying());
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("false"); }, 5000));
    // The whole list is compared, so a click that is recorded twice fails as well. The space at
    // the end belongs to the recorded name.
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("AudioPlayWidet::slot_pauseBtnClicked")),
              QList<QString>{QStringLiteral("AudioPlayWidet::m_pPauseBtn BtnClicked ")});
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("AudioPlayWidet::slot_startBtnClicked")),
              QList<QString>{QStringLiteral("AudioPlayWidet::m_pStartBtn BtnClicked ")});
}

TEST_F(AudioPlayer, TheThumbsReleaseSeeksAndAnnouncesTwice)
{
    auto window = open(QStringLiteral("Unit 3"), LongMedium, true);
    QSignalSpy times(window.get(), &AudioPlayWidet::curPlayTimeChanged);
    QSignalSpy drags(window.get(), &AudioPlayWidet::broadDrag);
    ASSERT_TRUE(loaded(window.get()));
    // The medium must really be playing before the thumb is gripped, or the checks for "paused
    // while held" and "playing again" would show nothing.
    ASSERT_GE(playedTo(times, 300), 300);
    CProgressBar *seekBar = bar(window.get());
    QWidget *thumb = seekBar->findChild<QWidget *>(QStringLiteral("thumb"));
    // Cut to a whole number in the same way as the announced value, so the two can be compared
    // exactly.
    const long half = long(view(window.get())->getDuration() * 0.5);

    // To the middle of the 240-pixel track: x 120 of the bar.
    QWindow *screen = m_main.widget()->windowHandle();
    // The events go to the main window's native window, so the points on the thumb and on the bar
    // are mapped into its coordinates first.
    const QPoint grip = thumb->mapTo(m_main.widget(), thumb->rect().center());
    QTest::mouseMove(screen, grip);
    QTest::mousePress(screen, Qt::LeftButton, {}, grip);
    const QPoint middle = seekBar->mapTo(m_main.widget(), QPoint(120, 6));
    // A step halfway, then the target, so the bar sees a movement with the button held and not a
    // single jump.
    QTest::mouseMove(screen, (grip + middle) / 2);
    QTest::mouseMove(screen, middle);
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("true"); }, 5000))
        << "paused while the thumb is held";
    // Holding and moving the thumb announces nothing; listeners hear of the new position at the
    // release.
    EXPECT_TRUE(drags.isEmpty());
    QTest::mouseRelease(screen, Qt::LeftButton, {}, middle);

    // One release gives two announcements with the same position and title. Listeners have to cope
    // with the repeat.
    ASSERT_EQ(drags.size(), 2);
    for (const QList<QVariant> &drag : drags) {
        EXPECT_EQ(drag.at(0).toLongLong(), half);
        EXPECT_EQ(drag.at(1).toString(), QStringLiteral("Unit 3"));
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "paused") == QLatin1String("false"); }, 5000))
        << "playing again after the release";
    // The tolerance of 1.5 seconds is needed because the medium is already playing again when the
    // page is asked for its position.
    EXPECT_NEAR(page(window.get(), "currentTime").toDouble(), half / 1000.0, 1.5);

    // A press on the bar announces once.
    drags.clear();
    // A press at x 234 of the 240-pixel bar already means the very end. Both expectations fit a
    // scale from x 6 to x 234: (120 - 6) / 228 = 0.5 for the drag above and (234 - 6) / 228 = 1
    // here.
    widgetprobe::click(seekBar, QPoint(234, 6));
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags.at(0).at(0).toLongLong(), long(view(window.get())->getDuration() * 1.0));
}

TEST_F(AudioPlayer, OthersSeeTheMediumWithoutControlsAndHearIt)
{
    // Covers the fixture's teacher for this test. It must exist before the window is opened,
    // because the layout checked below depends on the role, and it outlives the window since it is
    // declared first.
    playertest::Role student(Student);
    auto window = open(QStringLiteral("Unit 3 listening"), ShortMedium, true);
    QSignalSpy times(window.get(), &AudioPlayWidet::curPlayTimeChanged);
    QSignalSpy drags(window.get(), &AudioPlayWidet::broadDrag);
    QSignalSpy moves(window.get(), &AudioPlayWidet::broadAudioWindowMove);
    ASSERT_TRUE(loaded(window.get()));
    EXPECT_GT(playedTo(times, 300), 0) << "the class hears what the window shows";

    // The buttons are not merely hidden: findChild() finds no such object, so code that uses them
    // has to allow for null in this role.
    for (const char *name : {"m_pStartBtn", "m_pPauseBtn", "m_pCloseBtn"})
        EXPECT_EQ(button(window.get(), name), nullptr) << name;
    // False although playedTo() has just seen the position advance. For others, isPlaying() does
    // not tell whether the medium can be heard.
    EXPECT_FALSE(window->isPlaying());
    // Without buttons the bar starts at x 20 and is 285 wide; the teacher's starts at x 55 and is
    // 240 wide.
    EXPECT_EQ(bar(window.get())->geometry(), QRect(20, 30, 285, 12));
    EXPECT_FALSE(window->canMove());
    EXPECT_EQ(window->rectOfCanMove(), nullptr);

    // Neither a press on the bar nor a drag of the window may have an effect: the window stays at
    // the (200, 200) that open() gave it, and no signal goes out.
    widgetprobe::click(bar(window.get()), QPoint(140, 6));
    widgetprobe::drag(window.get(), QPoint(160, 20), QPoint(120, 90));
    EXPECT_EQ(window->pos(), QPoint(200, 200));
    EXPECT_TRUE(drags.isEmpty());
    EXPECT_TRUE(moves.isEmpty());
    // The search starts at 0, as there is no button on the left that could be mistaken for the
    // title.
    const int x = titleStart(window.get(), 0);
    EXPECT_GE(x, 25);
    EXPECT_LT(x, 30);
}

TEST_F(AudioPlayer, TheTeachersLayoutAndMoves)
{
    auto window = open(QStringLiteral("Unit 3 listening"), ShortMedium, false);
    QSignalSpy moves(window.get(), &AudioPlayWidet::broadAudioWindowMove);
    ASSERT_TRUE(loaded(window.get()));
    EXPECT_EQ(bar(window.get())->geometry(), QRect(55, 30, 240, 12));
    EXPECT_EQ(button(window.get(), "m_pStartBtn")->pos(), QPoint(10, 10));
    EXPECT_EQ(button(window.get(), "m_pCloseBtn")->pos(), QPoint(300, 10));
    ASSERT_NE(window->rectOfCanMove(), nullptr);
    // The limits of the movement are the whole area of the main window, whose default size is 1200
    // by 760.
    EXPECT_EQ(*window->rectOfCanMove(), QRect(0, 0, 1200, 760));
    // Starting at 44 skips the play button at x 10, whose light pixels would otherwise be found
    // first.
    const int x = titleStart(window.get(), 44); // right of the play button
    EXPECT_GE(x, 60);
    EXPECT_LT(x, 65);

    // Pressed at (160, 20) and moved by (120, 90), the window goes from (200, 200) to (320, 290).
    // The whole drag is announced once.
    widgetprobe::drag(window.get(), QPoint(160, 20), QPoint(120, 90));
    EXPECT_EQ(window->pos(), QPoint(320, 290));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toPointF(), QPointF(320, 290));
    DataSingleton::Instance()->setPptPosition(QPoint(100, 60));
    DataSingleton::Instance()->setPptSize(QSize(1000, 600));
    // The point is taken relative to the slide area and scaled to 10000: (600 - 100) / 1000 and
    // (360 - 60) / 600 are both 0.5, which gives 5000 on each axis.
    EXPECT_EQ(window->convertPoint(QPointF(600, 360), true), QPointF(5000, 5000));
}

TEST_F(AudioPlayer, TheEndOfAMediumReturnsToTheStart)
{
    auto window = open(QString(), ShortMedium, true);
    const QString url = playertest::sampleMediaUrl(ShortMedium);
    window->setUrlAndId(url, QStringLiteral("a-4"));
    // The window was opened without a title, so broadFinished must carry this later one, together
    // with the URL set above.
    window->setTitle(QStringLiteral("Song"));
    QSignalSpy finished(window.get(), &AudioPlayWidet::broadFinished);
    const qint64 mark = reportlog::mark();
    ASSERT_TRUE(loaded(window.get()));
    window->setPlaying(true); // the loaded page plays; the buttons show it
    // The medium lasts about 4 seconds, so 15 leave room for a slow start.
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("Song"));
    EXPECT_EQ(finished.at(0).at(1).toString(), url);
    // At the end the window resets itself: the text and the bar return to zero, the total stays,
    // and the start button is offered again.
    EXPECT_EQ(timeText(window.get()), QStringLiteral("00:00/00:04"));
    EXPECT_EQ(bar(window.get())->rate(), 0.0);
    EXPECT_FALSE(window->isPlaying());
    EXPECT_TRUE(button(window.get(), "m_pStartBtn")->isVisible());
    EXPECT_EQ(playertest::records(mark, QStringLiteral("FLAG"), QStringLiteral("InteractObject::mediaPlayFinished")).size(), 1);
    // The page's own position goes back a little later than the window's text, so it is polled.
    EXPECT_TRUE(testsupport::waitUntil([&] { return page(window.get(), "currentTime") == QLatin1String("0"); }, 5000));
}

TEST_F(AudioPlayer, AMediumThatCannotBeLoadedShowsTheBox)
{
    QStringList texts;
    QPointer<QWidget> shownOver;
    // Registered before the window is made, so the box cannot appear unnoticed. The texts and the
    // parent are read before close(), after which the box may be gone.
    widgetprobe::whenShown("KXConfirmDialog", [&](QWidget *box) {
        for (const QLabel *label : box->findChildren<QLabel *>())
            texts << label->text();
        shownOver = box->parentWidget();
        box->close();
    });
    auto window = std::make_unique<AudioPlayWidet>(m_main.widget(), QStringLiteral("missing"),
                                                   QUrl::fromLocalFile(playertest::sampleMedia(QStringLiteral("none.webm"))).toString(),
                                                   true, 0, 1);
    QSignalSpy loads(window.get(), &AudioPlayWidet::broadLoadSuccess);
    QSignalSpy closes(window.get(), &AudioPlayWidet::broadClose);
    // `texts` is filled by the handler, so this wait ends when the box has been shown and read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !texts.isEmpty(); }, 20000));
    EXPECT_TRUE(texts.contains(QStringLiteral("audio Load error"))) << texts.join(QLatin1Char('|')).toStdString();
    // shownOver is a QPointer, so it would be null, not dangling, if the box's parent had been
    // destroyed in the meantime.
    EXPECT_EQ(shownOver.data(), window.get());
    EXPECT_FALSE(window->isVisible()) << "the window does not change";
    // A failed load must not look like a success or like a close to the listeners; the box is the
    // only sign tested for here.
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_EQ(timeText(window.get()), QString());
}

TEST_F(AudioPlayer, CloseOnlyHidesAndAnnounces)
{
    auto window = open(QStringLiteral("Unit 3"), ShortMedium, false);
    QSignalSpy closes(window.get(), &AudioPlayWidet::broadClose);
    ASSERT_TRUE(loaded(window.get()));
    const qint64 mark = reportlog::mark();
    // The button hides the window but does not delete it: the same object is shown again below.
    clickButton(window.get(), "m_pCloseBtn");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes.size(), 1);
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("AudioPlayWidet::slot_closeBtnClicked")),
              QList<QString>{QStringLiteral("AudioPlayWidet::m_pCloseBtn BtnClicked ")});
    window->show();
    // close() announces in the same way as the button, which makes two signals in all.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes.size(), 2);
    // Keeps the close button hidden even though the window is shown again afterwards.
    window->setChildVisible(false);
    window->show();
    EXPECT_FALSE(button(window.get(), "m_pCloseBtn")->isVisible());
}

TEST_F(AudioPlayer, GalleryTheAudioPlayer)
{
    gallery::Sheet sheet(QStringLiteral("Audio player with the build's sample media"), 760);
    auto paused = open(QStringLiteral("Unit 3 listening: at the market"), LongMedium, false);
    // Each picture is taken after the load report, when the window is shown and its total time is
    // known.
    ASSERT_TRUE(loaded(paused.get()));
    sheet.add(QStringLiteral("the teacher's, loaded (3 min 5 s)"), paused->grab());
    paused->seekTo(61000);
    // seekTo() moves the bar at once but the text follows the page's report, so the test waits for
    // the text before it goes on.
    ASSERT_TRUE(testsupport::waitUntil([&] { return timeText(paused.get()) == QStringLiteral("01:01/03:05"); }, 20000));
    paused->setPlaying(true);
    // Made after the seek, so the 62000 waited for below can only come from playing on, one second
    // past 61000.
    QSignalSpy times(paused.get(), &AudioPlayWidet::curPlayTimeChanged);
    playedTo(times, 62000);
    paused->pause();
    sheet.add(QStringLiteral("the teacher's, playing at 1:02"), paused->grab());
    // Ends the teacher's window before the role changes for the next picture.
    paused.reset();
    {
        // The block makes the order certain: `other` is destroyed first, then the role goes back
        // to the teacher for the long title.
        playertest::Role student(Student);
        auto other = open(QStringLiteral("Unit 3 listening: at the market"), LongMedium, false, 61000);
        ASSERT_TRUE(loaded(other.get()));
        // Moves on from the start position of 61000 to 100000 ms, which is 1 min 40 s.
        other->seekTo(100000);
        ASSERT_TRUE(testsupport::waitUntil([&] { return timeText(other.get()) == QStringLiteral("01:40/03:05"); }, 20000));
        sheet.add(QStringLiteral("a student's, at 1:40"), other->grab());
    }
    auto longTitle = open(QStringLiteral("A title much too long for the strip of the audio player"), ShortMedium, false);
    ASSERT_TRUE(loaded(longTitle.get()));
    sheet.add(QStringLiteral("a long title"), longTitle->grab());
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-player-audio"), sheet.finish()).isEmpty());
}
