// The web view on real pages through the real bridge: "jsNotify" as a table (each type's signal,
// its arguments, the kept medium and the record), one message on each of the other two channels,
// the page calls as a recording page receives them with their "FLAG" records, the frame error's
// record and reload request, and the right-click menu.
#include "playertestsupport.h"

#include <player/kxwebengineview.h>
#include <player/nomenuwebengineview.h>

#include <corekit/datasingleton.h>
#include <mirrow/mirrow.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <cef/cef_browser.h>

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using playertest::Probed;
using playertest::records;

namespace {

// Records every call of the media page's four functions, and sends on each channel on request.
const char *const RecordingPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:#25475c"><script>
var calls = [];
function changeSource() { calls.push({fn: 'changeSource', args: Array.prototype.slice.call(arguments)}); }
function playVideo() { calls.push({fn: 'playVideo', args: Array.prototype.slice.call(arguments)}); }
function pauseVideo() { calls.push({fn: 'pauseVideo', args: Array.prototype.slice.call(arguments)}); }
function gotoPosition() { calls.push({fn: 'gotoPosition', args: Array.prototype.slice.call(arguments)}); }
</script></body></html>)";

// A record without a "content" object gives an empty one, so the checks on its fields fail instead
// of crashing.
QJsonObject contentOf(const QJsonObject &record)
{
    return record.value(QStringLiteral("content")).toObject();
}

// Loads the recording page into a shown view for each test. The members are destroyed in reverse
// order: the view first, then the server its page came from, then the main window that is its
// parent.
class BridgeChannels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Mirrow::getInstance()->m_pJoinRoomInfo->user_type = 3;
        DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
        ASSERT_TRUE(m_server.start());
        m_server.routePage(QStringLiteral("/recording"), RecordingPage);
        m_view = std::make_unique<Probed<KxWebEngineView>>(m_main.widget(), true);
        m_view->setGeometry(0, 0, 480, 270);
        m_view->show();
        m_view->loadUrl(m_server.url(QStringLiteral("/recording")));
        // The answer to this question travels over the bridge too, so once it comes, both the
        // page's functions and the way back are ready. Scripts sent earlier could reach a page
        // that is not there yet.
        ASSERT_TRUE(m_view->waitFor(QStringLiteral("typeof gotoPosition"), QStringLiteral("function")));
    }

    // Runs the statement in the page.
    void inPage(const QString &script) { m_view->ExecuteJavaScript(script); }

    playertest::MainWindow m_main;
    LocalHttpServer m_server;
    std::unique_ptr<Probed<KxWebEngineView>> m_view;
};

} // namespace

TEST_F(BridgeChannels, JsNotifyBecomesTheMediaSignalsAndIsRecordedFirst)
{
    QSignalSpy times(m_view.get(), &KxWebEngineView::curPlayTimeChanged);
    QSignalSpy loaded(m_view.get(), &KxWebEngineView::mediaLoadSuccess);
    QSignalSpy finished(m_view.get(), &KxWebEngineView::mediaPlayFinished);
    QSignalSpy errors(m_view.get(), &KxWebEngineView::playError);
    // The rows build on each other: the signal counts add up and the kept medium carries over from
    // row to row, so a row moved or added changes the expectations of all those after it.
    struct Row
    {
        int type;
        QString text;
        int ownerWidth; // set by the owner before the row; -1 for none
        int times, loaded, finished, errors; // counts after the row
        long lastTime;
        int duration, width, height; // the kept medium after the row
    };
    const QString meta = QStringLiteral(R"({"msgType":"playerMetaLoaded","data":{"duration":12.3456,"videoWidth":1280,"videoHeight":720}})");
    // Seconds become whole milliseconds by cutting towards zero: 1.9999 gives 1999, 12.3456 gives
    // 12345 and -0.0015 gives -1. Type 1 counts as an error whatever its text says, even a valid
    // "playerEnded"; with type 0 the text decides, and an unknown or differently spelled msgType
    // changes nothing.
    const Row rows[] = {
        {0, QStringLiteral(R"({"msgType":"playerTimeUpdate","data":{"currentTime":1.9999}})"), 640, 1, 0, 0, 0, 1999, 0, 640, 0},
        {0, meta, -1, 1, 1, 0, 0, 1999, 12345, 1280, 720},
        // Without a width the kept width becomes 0, whatever was there.
        {0, QStringLiteral(R"({"msgType":"playerMetaLoaded","data":{"duration":2,"videoHeight":360}})"), 555, 1, 2, 0, 0, 1999, 2000, 0, 360},
        {0, QStringLiteral(R"({"msgType":"playerEnded"})"), -1, 1, 2, 1, 0, 1999, 2000, 0, 360},
        {0, QStringLiteral(R"({"msgType":"playerTimeUpdate","data":{"currentTime":-0.0015}})"), -1, 2, 2, 1, 0, -1, 2000, 0, 360},
        {1, QStringLiteral("whatever the page says"), -1, 2, 2, 1, 1, -1, 2000, 0, 360},
        {1, QStringLiteral(R"({"msgType":"playerEnded"})"), -1, 2, 2, 1, 2, -1, 2000, 0, 360},
        // Recorded only.
        {2, QStringLiteral(R"({"msgType":"playerEnded"})"), -1, 2, 2, 1, 2, -1, 2000, 0, 360},
        {0, QStringLiteral("no JSON at all"), -1, 2, 2, 1, 2, -1, 2000, 0, 360},
        {0, QStringLiteral(R"([{"msgType":"playerEnded"}])"), -1, 2, 2, 1, 2, -1, 2000, 0, 360},
        {0, QStringLiteral(R"({"msgType":"PlayerEnded"})"), -1, 2, 2, 1, 2, -1, 2000, 0, 360},
        {0, QStringLiteral(R"({"msgType":"playerPaused","data":{"currentTime":3}})"), -1, 2, 2, 1, 2, -1, 2000, 0, 360},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // Stands for an owner that sets a width before the page reports; a later playerMetaLoaded
        // replaces it.
        if (row.ownerWidth >= 0)
            m_view->setVideoWidth(row.ownerWidth);
        const qint64 mark = reportlog::mark();
        // The text is put into a one-element JSON array and the brackets are cut off, which leaves
        // a quoted and escaped string literal: ["a"] becomes "a". It is filled in last, so a
        // percent sign in it is not taken for a placeholder.
        inPage(QStringLiteral("__tavoraNative.jsNotify(%1, %2);")
                   .arg(row.type)
                   .arg(QString::fromUtf8(QJsonDocument(QJsonArray{row.text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)));
        // Several rows send no signal at all, so the record is what shows that the message has
        // arrived. The counts below are read after it.
        const QList<QJsonObject> recorded = records(mark, QStringLiteral("JSCPP"), QStringLiteral("KxWebEngineView::onJsNotify"), 1);
        ASSERT_EQ(recorded.size(), 1);
        EXPECT_EQ(contentOf(recorded.at(0)).value(QStringLiteral("JSNotifyType")).toVariant().toInt(), row.type);
        EXPECT_EQ(contentOf(recorded.at(0)).value(QStringLiteral("JSNotifyMsg")).toString(), row.text);
        EXPECT_EQ(times.size(), row.times);
        EXPECT_EQ(loaded.size(), row.loaded);
        EXPECT_EQ(finished.size(), row.finished);
        EXPECT_EQ(errors.size(), row.errors);
        if (!times.isEmpty()) {
            EXPECT_EQ(times.last().at(0).value<long>(), row.lastTime);
        }
        EXPECT_EQ(m_view->getDuration(), row.duration);
        EXPECT_EQ(m_view->getVideoWidth(), row.width);
        EXPECT_EQ(m_view->getVideoHeight(), row.height);
    }
}

TEST_F(BridgeChannels, TheOtherTwoChannelsArriveThroughTheBridgeToo)
{
    QSignalSpy finished(m_view.get(), &KxWebEngineView::sig_pptSlideFinish);
    QSignalSpy allLoaded(m_view.get(), &KxWebEngineView::sig_reactivePageAllLoad);
    inPage(QStringLiteral(R"(__tavoraNative.sendMessage(JSON.stringify({msgType: 'pptSlideChangeFinished', data: {num: 5, steps: 2}}));
__tavoraNative.sendMsg2Native(JSON.stringify({msg_type: 'reactive_page_all_load', data: {}}));)"));
    // The two messages use different channels, so the test waits for both signals and assumes no
    // order between them.
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.size() == 1 && allLoaded.size() == 1; }, 10000));
    // The arguments are the page number and then the steps, as in the message's num and steps.
    EXPECT_EQ(finished.at(0), (QList<QVariant>{5, 2}));
}

TEST_F(BridgeChannels, PageCallsReachThePageAsWrittenAndAreRecorded)
{
    // Holds the characters that could break a script built as text: both kinds of quotes,
    // backslashes, line breaks, and a "%2" that a later arg() would replace.
    const QString source = QStringLiteral("https://media.example/a 'b' \\c\\\n%2-d.mp4?x=1&y=\"2\"\r\n");
    const qint64 mark = reportlog::mark();
    m_view->setMediaSrcFunc(source, 0, true, 1);
    m_view->setMediaSrcFunc(QStringLiteral("x.mp3"), 1, false, 8);
    m_view->playFunc();
    m_view->pauseFunc();
    m_view->setPlayProgress(12.5);
    m_view->setPlayProgress(0.5);
    // With 6 significant digits this is sent as 1.23457e+06, so the page receives 1234570.
    m_view->setPlayProgress(1234567);
    // The calls run in the page later than here. Seven are expected: two sources, play, pause and
    // three positions; only then is the list read as a whole.
    ASSERT_TRUE(m_view->waitFor(QStringLiteral("calls.length"), 7));
    const QJsonArray calls = m_view->ask(QStringLiteral("calls")).toArray();
    // The array is compared in order, so the calls must also arrive in the order they were made.
    // The autoplay flag reaches the page as the number 1 or 0.
    const QJsonArray expected{
        QJsonObject{{"fn", "changeSource"}, {"args", QJsonArray{source, 0, 1, 1}}},
        QJsonObject{{"fn", "changeSource"}, {"args", QJsonArray{"x.mp3", 1, 0, 8}}},
        QJsonObject{{"fn", "playVideo"}, {"args", QJsonArray{}}},
        QJsonObject{{"fn", "pauseVideo"}, {"args", QJsonArray{}}},
        QJsonObject{{"fn", "gotoPosition"}, {"args", QJsonArray{12.5}}},
        QJsonObject{{"fn", "gotoPosition"}, {"args", QJsonArray{0.5}}},
        // The 'g' form with 6 significant digits.
        QJsonObject{{"fn", "gotoPosition"}, {"args", QJsonArray{1234570}}},
    };
    EXPECT_EQ(calls, expected);

    // The mark was taken before the first call, so the second setMediaSrcFunc() record is the one
    // for "x.mp3".
    const QList<QJsonObject> sources = records(mark, QStringLiteral("FLAG"), QStringLiteral("KxWebEngineView::setMediaSrcFunc"), 2);
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(contentOf(sources.at(1)).value(QStringLiteral("videosrc")).toString(), QStringLiteral("x.mp3"));
    EXPECT_EQ(contentOf(sources.at(1)).value(QStringLiteral("type")).toVariant().toInt(), 1);
    EXPECT_EQ(contentOf(sources.at(1)).value(QStringLiteral("bAutoplay")).toVariant().toBool(), false);
    EXPECT_EQ(records(mark, QStringLiteral("FLAG"), QStringLiteral("KxWebEngineView::playFunc"), 1).size(), 1);
    EXPECT_EQ(records(mark, QStringLiteral("FLAG"), QStringLiteral("KxWebEngineView::pauseFunc"), 1).size(), 1);
    const QList<QJsonObject> seeks = records(mark, QStringLiteral("FLAG"), QStringLiteral("KxWebEngineView::setPlayProgress"), 3);
    ASSERT_EQ(seeks.size(), 3);
    EXPECT_DOUBLE_EQ(contentOf(seeks.at(0)).value(QStringLiteral("progress")).toDouble(), 12.5);
}

TEST_F(BridgeChannels, AFrameErrorIsRecordedWithoutSecretsAndAsksForOneReload)
{
    QSignalSpy refresh(m_view.get(), &KxWebEngineView::sigRefresh);
    m_view->getBrowser()->GetHost()->CloseBrowser(true);
    // The loads below must find no browser. Closing takes a while, so the test waits until the
    // view has let go of it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !m_view->getBrowser(); }, 15000));
    const int saved = CefViewWidget::browserWaitTimeout();
    // Shortens the wait for a browser to 200 ms, so each load fails quickly. The setting is static
    // and shared by all views, so it is put back right after the two loads, before an assertion
    // can leave the test.
    CefViewWidget::setBrowserWaitTimeout(200);
    const qint64 mark = reportlog::mark();
    m_view->loadUrl(QStringLiteral("https://127.0.0.1:1/lesson?token=s3cr3t-t0ken&live_id=77"));
    // The second way of loading fails like the first; its record names the base URL.
    m_view->setHtml(QStringLiteral("<b>page</b>"), QStringLiteral("file:///base/"));
    CefViewWidget::setBrowserWaitTimeout(saved);

    const QList<QJsonObject> errors = records(mark, QStringLiteral("JSCPP"), QStringLiteral("CefViewWidget::frameError signal"), 2);
    ASSERT_EQ(errors.size(), 2);
    const QString first = contentOf(errors.at(0)).value(QStringLiteral("strError")).toString();
    // The address stays useful in the record: live_id is kept while the value of the token is left
    // out.
    EXPECT_TRUE(first.contains(QStringLiteral("live_id=77"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("s3cr3t"))) << first.toStdString();
    EXPECT_TRUE(contentOf(errors.at(1)).value(QStringLiteral("strError")).toString().contains(QStringLiteral("file:///base/")));
    // One reload request a load, after the load that failed.
    EXPECT_TRUE(testsupport::waitUntil([&] { return refresh.size() == 2; }, 5000));
    // wait() gives false when no further signal comes within 300 ms, so there is no third request.
    EXPECT_FALSE(refresh.wait(300));
}

namespace {

// A right click through the window system; the menu that shows, if any, is read and then closed
// or has its first action triggered.
struct MenuSeen
{
    bool shown = false;
    QStringList items;
    QString styleSheet;
};

// A timer looks for the menu because a menu run with its own event loop would hold click() until
// it closes; the timer fires in either case. When `trigger` is false the menu is just read and
// closed.
MenuSeen rightClick(QWidget *view, bool trigger)
{
    MenuSeen seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped first, since the click and the close below can run the event loop and would
        // otherwise enter this handler again.
        watcher.stop();
        seen.shown = true;
        seen.styleSheet = menu->styleSheet();
        for (QAction *action : menu->actions())
            seen.items << action->text();
        if (trigger && !menu->actions().isEmpty()) {
            // The item's centre is in the menu's own coordinates, so the events go to the menu's
            // window and not to the view's.
            const QPoint at = menu->actionGeometry(menu->actions().first()).center();
            QTest::mouseMove(menu->windowHandle(), at);
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, at);
        }
        // Choosing an item normally closes the menu already; this covers the case where nothing
        // was clicked.
        if (menu->isVisible())
            menu->close();
    });
    watcher.start(20);
    widgetprobe::click(view, QPoint(40, 40), Qt::RightButton);
    // Where no menu is expected, this wait runs its full 1.5 seconds and `shown` stays false.
    testsupport::waitUntil([&] { return seen.shown; }, 1500);
    return seen;
}

} // namespace

TEST_F(BridgeChannels, ARightClickOffersReloadOnlyWithTheFlag)
{
    QSignalSpy refresh(m_view.get(), &KxWebEngineView::sigRefresh);
    MenuSeen seen = rightClick(m_view.get(), false);
    ASSERT_TRUE(seen.shown);
    // The whole list is compared, so an additional entry in the menu fails the test.
    EXPECT_EQ(seen.items, QStringList{QStringLiteral("reload")});
    EXPECT_TRUE(seen.styleSheet.contains(QStringLiteral("border: 1px solid #00CDF0")));
    EXPECT_TRUE(seen.styleSheet.contains(QStringLiteral("background-color: #C1E5F7")));
    EXPECT_TRUE(refresh.isEmpty()) << "closing the menu reloads nothing";

    seen = rightClick(m_view.get(), true);
    ASSERT_TRUE(seen.shown);
    // The spy was still empty after the first menu, so this one signal comes from the item just
    // clicked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return refresh.size() == 1; }, 5000));
    // "reload" only asks: the page is still the one it was, its calls list still there.
    EXPECT_EQ(m_view->ask(QStringLiteral("Array.isArray(calls)")), QJsonValue(true));
    EXPECT_TRUE(m_view->findChildren<QMenu *>().isEmpty()) << "each menu goes once it closed";

    // The second argument is the flag that SetUp() passes as true; here it is false and the right
    // click shows nothing.
    Probed<KxWebEngineView> withoutFlag(m_main.widget(), false);
    withoutFlag.setGeometry(500, 0, 200, 150);
    withoutFlag.show();
    EXPECT_FALSE(rightClick(&withoutFlag, true).shown);
    // This class takes no flag and offers no menu; its own spy shows that the click does not ask
    // for a reload either.
    NoMenuWebEngineView noMenu(m_main.widget());
    noMenu.setGeometry(500, 200, 200, 150);
    noMenu.show();
    QSignalSpy noMenuRefresh(&noMenu, &KxWebEngineView::sigRefresh);
    EXPECT_FALSE(rightClick(&noMenu, true).shown);
    EXPECT_TRUE(noMenuRefresh.isEmpty());
}
