// The courseware window against the service's courseware hosts: the local page without a HEAD
// request, the switch to the other courseware domain after a 404, courseware that cannot be loaded
// shown in the program's words without its address, the page scripts reaching the viewer page as
// written, and a courseware id that stays one path segment.
#include "windowtestsupport.h"

#include <ppt/coursewareaddress.h>
#include <ppt/pptwindow.h>
#include <player/kxwebengineview.h>
#include <whiteboard/imagearea.h>

#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <testsupport/enginepage.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/messagelog.h>
#include <testsupport/reportlog.h>
#include <testsupport/testcertificates.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>
#include <webhost/bridgeorigins.h>

#include <QTemporaryDir>
#include <QTest>

#include <QJsonDocument>
#include <QSignalSpy>

using namespace windowtest;

namespace {

QString viewerUrl(const QString &host, const QString &id)
{
    return coursewareaddress::pageUrl(hostUrl(host) + QStringLiteral("/ppt/"), id);
}

QJsonObject where(const QString &host, const QString &method)
{
    return {{QStringLiteral("host"), host}, {QStringLiteral("method"), method}};
}

} // namespace

using PptWindowLoading = WindowTest;

TEST_F(PptWindowLoading, TheLocalPageLoadsWithItsStartPageAndNoHeadRequest)
{
    const int since = service().nextSeq();
    const QString page = totalcommon::applicationFolder() + QStringLiteral("/default.html");
    m_window->setCurrentPage(4);
    m_window->setUrl(page, false);
    EXPECT_EQ(m_window->url(), page + QStringLiteral("?start_num=4"));
    EXPECT_EQ(m_window->webView()->url(), QUrl::fromLocalFile(page).toString() + QStringLiteral("?start_num=4"));
    // A courseware address asked for next is the first request the hosts see.
    m_window->setUrl(viewerUrl(QStringLiteral("ppt_cn"), QStringLiteral("ppt-501")), false);
    const QJsonArray seen = requests({}, since);
    ASSERT_GE(seen.size(), 1);
    EXPECT_EQ(seen.at(0).toObject().value(QStringLiteral("method")).toString(), QStringLiteral("HEAD"));
}

TEST_F(PptWindowLoading, AnUnreachableHostIsSwitchedForTheOtherDomainUntilOneAnswers)
{
    // Start on the other region's host, so that the switch alternates between the two hosts.
    const QString other = hostOfDomain(true);
    const QString own = hostOfDomain(false);
    ASSERT_NE(own, other);
    setHostDown(other, true);
    setHostDown(own, true);
    const int since = service().nextSeq();
    m_window->setCurrentPptID(QStringLiteral("ppt-501"));
    m_window->setCurrentPage(2);
    m_window->setUrl(viewerUrl(other, QStringLiteral("ppt-501")), false);

    // First 404 here, then the own region's domain, then the other's again, a second apart.
    ASSERT_GE(requests(where(other, QStringLiteral("HEAD")), since).size(), 1);
    ASSERT_GE(requests(where(own, QStringLiteral("HEAD")), since).size(), 1);
    setHostDown(other, false);
    QJsonObject answered = where(other, QStringLiteral("HEAD"));
    answered.insert(QStringLiteral("status"), 200);
    ASSERT_EQ(requests(answered, since).size(), 1);
    const QJsonArray loads = requests(where(other, QStringLiteral("GET")), since);
    ASSERT_GE(loads.size(), 1);
    EXPECT_EQ(loads.at(0).toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/ppt//ppt-501/ppt-501.html"));
    EXPECT_EQ(loads.at(0).toObject().value(QStringLiteral("query")).toString(), QStringLiteral("start_num=2"));
    EXPECT_EQ(m_window->url(), viewerUrl(other, QStringLiteral("ppt-501")) + QStringLiteral("?start_num=2"));

    // Every check before named the hosts in turn, the same page on each, and found it missing.
    const QJsonArray heads = service().events({{QStringLiteral("event"), QStringLiteral("courseware_request")},
                                               {QStringLiteral("method"), QStringLiteral("HEAD")}},
                                              since);
    ASSERT_GE(heads.size(), 3);
    for (int i = 0; i < heads.size(); ++i) {
        const QJsonObject head = heads.at(i).toObject();
        const bool last = i == heads.size() - 1;
        EXPECT_EQ(head.value(QStringLiteral("host")).toString(), i % 2 == 0 ? other : own) << i;
        EXPECT_EQ(head.value(QStringLiteral("path")).toString(), QStringLiteral("/ppt//ppt-501/ppt-501.html")) << i;
        EXPECT_EQ(head.value(QStringLiteral("status")).toInt(), last ? 200 : 404) << i;
    }
}

TEST_F(PptWindowLoading, CoursewareThatCannotBeLoadedIsSaidSoInTheProgramsWordsWithoutItsAddress)
{
    // Both courseware domains refuse every page: a host switch finds none.
    setHostDown(QStringLiteral("ppt_cn"), true);
    setHostDown(QStringLiteral("ppt_int"), true);
    LocalHttpServer failing;
    ASSERT_TRUE(failing.start());
    const QVector<enginepage::FailingAddress> cases = enginepage::failingAddresses(failing, QStringLiteral("/ppt/p.html"));
    const enginepage::LoadTimeout loadTimeout(2000);
    const qint64 mark = reportlog::mark();
    testsupport::MessageLog log;
    for (const enginepage::FailingAddress &c : cases) {
        SCOPED_TRACE(c.name);
        // A window of its own: the host switches of a case end with it.
        PPTWindow window(nullptr);
        window.placeView(0, 0, 1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setUrl(c.address, false);
        KxWebEngineView *view = window.webView();
        // Within the HEAD request's and the engine's time-outs.
        ASSERT_TRUE(enginepage::waitForLoadFailed(view, 20000));
        const QString html = enginepage::html(view);
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>The courseware could not be loaded</h1>"))) << html.toStdString();
        EXPECT_TRUE(html.contains(QLatin1String(c.reason)));
        // The teacher reloads with the bar beside the area: the page points there, no button of its own.
        EXPECT_TRUE(html.contains(QStringLiteral("Click \"Refresh PPT\" to load it again.")));
        EXPECT_FALSE(html.contains(QStringLiteral("data-tavora-retry")));
        const QUrl address(c.address);
        for (const QString &part : {address.authority(), address.host(), address.path(), address.query()})
            EXPECT_FALSE(html.contains(part)) << part.toStdString();
        // On screen, under the drawing surface.
        EXPECT_TRUE(testsupport::waitUntil([&] { return enginepage::markPixels(widgetprobe::shot(&window)) > 200; }, 5000));
    }
    // The courseware host answers again: the switch that goes on loads the page by itself.
    {
        PPTWindow window(nullptr);
        window.placeView(0, 0, 1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setCurrentPptID(QStringLiteral("ppt-501"));
        const int since = service().nextSeq();
        window.setUrl(viewerUrl(hostOfDomain(false), QStringLiteral("ppt-501")), false);
        ASSERT_TRUE(enginepage::waitForLoadFailed(window.webView(), 20000));
        setHostDown(hostOfDomain(true), false);
        ASSERT_EQ(sentMessages(QStringLiteral("pptLoadingEnd"), since).size(), 1) << "the page did not come";
        EXPECT_FALSE(enginepage::showsLoadFailed(window.webView()));
    }

    // The records of the checks and loads keep the address with its token masked; no line holds it.
    QStringList tokens;
    for (const enginepage::FailingAddress &c : cases)
        tokens << c.token();
    reportlog::mark(); // what was reported has landed
    bool checked = false;
    for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), mark)) {
        for (const QString &token : tokens)
            EXPECT_FALSE(row.content.contains(token)) << row.content.toStdString();
        checked = checked || row.content.contains(QStringLiteral("PPTWindow::slot_checkReply"));
    }
    EXPECT_TRUE(checked) << "the checks left no record";
    for (const QString &line : log.lines()) {
        for (const QString &token : tokens)
            EXPECT_FALSE(line.contains(token)) << line.toStdString();
    }
}

TEST_F(PptWindowLoading, ASwitchDueAfterTheWindowIsGoneDoesNotRun)
{
    const QString other = hostOfDomain(true);
    setHostDown(other, true);
    const int since = service().nextSeq();
    m_window->setUrl(viewerUrl(other, QStringLiteral("ppt-501")), false);
    ASSERT_EQ(requests(where(other, QStringLiteral("HEAD")), since).size(), 1);
    m_window.reset();
    // The switch was due a second later.
    EXPECT_TRUE(requests({{QStringLiteral("method"), QStringLiteral("HEAD")}}, since, 2, 2500).size() < 2);
}

TEST_F(PptWindowLoading, GotoSlideHandsThePageItsArgumentsAsWritten)
{
    loadViewer(QStringLiteral("ppt-501"), 1);
    // Turns made in the page: its answers do not send it back to page 1.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    struct Case
    {
        int page, step;
        QString selector;
        QJsonArray args;
    };
    const QString awkward = QStringLiteral("div[title=\"it's\"] \\ \n\u2028 </script>");
    const Case cases[] = {
        {3, 2, QString(), QJsonArray{2, 3}},
        {5, 1, QStringLiteral("#step-5-1"), QJsonArray{1, 5, QStringLiteral("#step-5-1")}},
        {4, 1, awkward, QJsonArray{1, 4, awkward}},
    };
    for (const Case &c : cases) {
        const int since = service().nextSeq();
        m_window->gotoSlide(c.page, c.step, 0, c.selector);
        const QJsonArray calls = pageCalls(QStringLiteral("gotoStep"), since);
        ASSERT_EQ(calls.size(), 1) << c.page;
        EXPECT_EQ(calls.at(0).toObject().value(QStringLiteral("args")).toArray(), c.args) << c.page;
        EXPECT_EQ(pageCalls(QStringLiteral("mediaPause"), since).size(), 1) << c.page;
    }
    // The drawing surface shows the page's key.
    EXPECT_EQ(m_window->getImageArea()->pageKey(), QStringLiteral("/pptImage-20481-ppt-501-4-0"));
}

TEST_F(PptWindowLoading, GotoSlideWithoutACoursewareIdOnlyTellsThePage)
{
    loadViewer(QStringLiteral("ppt-501"), 1);
    m_window->setCurrentPptID(QString());
    QSignalSpy changed(m_window.get(), &PPTWindow::sig_pptPageChanged);
    const int since = service().nextSeq();
    m_window->gotoSlide(3, 0, 0, QString());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 3);
    m_window->setCurrentPptID(QStringLiteral("ppt-501"));
    m_window->gotoSlide(6, 0, 0, QString());
    // Only the second call reached the page.
    const QJsonArray calls = pageCalls(QStringLiteral("gotoStep"), since);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).toObject().value(QStringLiteral("args")).toArray(), (QJsonArray{0, 6}));
}

TEST_F(PptWindowLoading, ACoursewareIdStaysOnePathSegment)
{
    struct Case
    {
        QString id, path;
    };
    const Case cases[] = {
        {QStringLiteral("ppt-501"), QStringLiteral("/ppt//ppt-501/ppt-501.html")},
        {QStringLiteral("../../frames/x"), QStringLiteral("/ppt//..%2F..%2Fframes%2Fx/..%2F..%2Fframes%2Fx.html")},
        {QStringLiteral("a?b#c"), QStringLiteral("/ppt//a%3Fb%23c/a%3Fb%23c.html")},
    };
    for (const Case &c : cases) {
        const int since = service().nextSeq();
        // A window of its own: the retries of an unknown id end with it.
        PPTWindow window(nullptr);
        window.setUrl(viewerUrl(QStringLiteral("ppt_cn"), c.id), false);
        const QJsonArray heads = requests(where(QStringLiteral("ppt_cn"), QStringLiteral("HEAD")), since);
        ASSERT_EQ(heads.size(), 1) << c.id.toStdString();
        EXPECT_EQ(heads.at(0).toObject().value(QStringLiteral("path")).toString(), c.path) << c.id.toStdString();
        EXPECT_EQ(heads.at(0).toObject().value(QStringLiteral("query")).toString(), QString()) << c.id.toStdString();
    }
}

TEST_F(PptWindowLoading, OnlyTheCoursewareHostsAndTheFramesPageTalkThroughTheBridge)
{
    const QStringList saved = BridgeOrigins::Instance().serviceHosts();
    BridgeOrigins::Instance().setServiceHosts({});
    // The same host under another name ("localhost", which its certificate names too) is no
    // courseware host: its page runs, but what it sends is dropped.
    QSignalSpy finished(m_window->webView(), &KxWebEngineView::sig_pptSlideFinish);
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    const QString elsewhere = viewerUrl(QStringLiteral("ppt_cn"), QStringLiteral("ppt-501"))
                                  .replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    int since = service().nextSeq();
    m_window->setCurrentPptID(QStringLiteral("ppt-501"));
    m_window->setUrl(elsewhere, false);
    ASSERT_EQ(sentMessages(QStringLiteral("pptLoadingEnd"), since).size(), 1);
    since = service().nextSeq();
    m_window->gotoSlide(2, 0, 0, QString());
    ASSERT_EQ(sentMessages(QStringLiteral("pptSlideChangeFinished"), since).size(), 1);
    EXPECT_FALSE(finished.wait(1000));
    EXPECT_FALSE(BridgeOrigins::Instance().serviceHosts().contains(QStringLiteral("localhost")));

    // The courseware host's own page is heard.
    loadViewer(QStringLiteral("ppt-501"), 1);
    m_window->gotoSlide(2, 0, 0, QString());
    EXPECT_TRUE(finished.wait(20000));
    EXPECT_EQ(BridgeOrigins::Instance().serviceHosts(), QStringList{QStringLiteral("127.0.0.1")});
    BridgeOrigins::Instance().setServiceHosts(saved);
}

TEST_F(PptWindowLoading, AHostWhoseCertificateDoesNotChainToTheProgramsCasIsNeitherAskedNorShown)
{
    QTemporaryDir folder;
    testsupport::TestCertificates stranger(folder.path());
    ASSERT_TRUE(stranger.makeCa());
    ASSERT_TRUE(stranger.makeServer(QStringLiteral("host"), QStringLiteral("IP:127.0.0.1"), true));
    LocalHttpServer server;
    server.setTls(stranger.certificate(QStringLiteral("host")), stranger.key(QStringLiteral("host")));
    ASSERT_TRUE(server.start());
    server.routePage(QStringLiteral("/ppt/x/x.html"), "<!DOCTYPE html><body></body>");
    const qint64 mark = reportlog::mark();
    m_window->setUrl(server.url(QStringLiteral("/ppt/x/x.html")), false);
    // No answer to the HEAD request (status 0): the address is loaded, and the engine refuses it too.
    QList<QJsonObject> checked;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            checked = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")),
                                              QStringLiteral("PPTWindow::slot_checkReply"));
            return !checked.isEmpty();
        },
        20000));
    EXPECT_EQ(checked.at(0).value(QStringLiteral("content")).toObject().value(QStringLiteral("statusCode")).toVariant().toInt(), 0);
    EXPECT_EQ(m_window->webView()->url(), server.url(QStringLiteral("/ppt/x/x.html")) + QStringLiteral("?start_num=0"));
    EXPECT_FALSE(testsupport::waitUntil([&] { return !server.requests().isEmpty(); }, 4000));
}
