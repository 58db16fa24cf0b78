// The landing pages in the real engine: the schedule widget's and the pop-up's geometry and their
// one view, the report records with masked addresses, a schedule page that cannot be loaded shown
// in the program's words with its retry, and the temporary-classroom page of the classroom
// service, whose "enter" joins once and closes the pop-up while "prepare4Live" is not taken there.
#include "ctempclassroompopup.h"
#include "landingtestsupport.h"
#include "loginproxy.h"
#include "loginservice.h"
#include "logintestsupport.h"
#include "schedulewidget.h"

#include <player/kxwebengineview.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <pulsekit/facade.h>

#include <testsupport/enginepage.h>
#include <testsupport/gallery.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/messagelog.h>
#include <testsupport/notificationrecorder.h>
#include <testsupport/reportlog.h>
#include <testsupport/testcertificates.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <login/httpresponseinfo.h>

#include <wirelink/wirelink.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Uses isHidden() and not isVisible(), because a child of a window that was never shown is not
// visible and yet not hidden. The count therefore also works for widgets that a test does not
// show.
int liveViews(QWidget *owner)
{
    int count = 0;
    for (KxWebEngineView *view : owner->findChildren<KxWebEngineView *>()) {
        if (!view->isHidden())
            ++count;
    }
    return count;
}

// The condition is never true, so the full 50 ms are spent each time.
void settle()
{
    testsupport::waitUntil([] { return false; }, 50); // deferred deletions
}

QString recordedUrl(qint64 mark, const QString &function)
{
    const QList<QJsonObject> flags = reportlog::withFunction(reportlog::since(mark, QStringLiteral("FLAG")), function);
    return flags.isEmpty() ? QStringLiteral("<none>")
                           : flags.last().value(QStringLiteral("content")).toObject().value(QStringLiteral("url")).toString();
}

// The session of a temporary classroom, as the login proxy asks the service for it.
QString temporarySession(QString *response)
{
    LoginProxy proxy;
    QString sessionId;
    // The reply is read inside the callback and its texts are copied out, so nothing refers to the
    // body afterwards.
    testsupport::NotificationRecorder recorder({QStringLiteral("enterTempClassroom")}, [&](void *body) {
        // The body arrives as an untyped pointer. The cast holds because the recorder listens to
        // this one notification only; another name in the list could bring another type.
        const auto *reply = static_cast<HttpResponseInfo *>(body);
        *response = QStringLiteral("%1/%2 ").arg(reply->qtCode).arg(reply->httpCode) + reply->response;
        // A missing or mistyped member yields an empty value at each step, so a failed or
        // malformed reply ends as an empty session id. The caller tests for that and prints the
        // response.
        sessionId = QJsonDocument::fromJson(reply->response.toUtf8())
                        .object()
                        .value(QStringLiteral("data"))
                        .toObject()
                        .value(QStringLiteral("session_id"))
                        .toString();
        return sessionId;
    });
    // The service address has to be in place before the proxy sends its request.
    WireLink::client_serverIp = loginservice::httpDomain();
    proxy.enterTempClassroom(QStringLiteral("Lin Wei"), QStringLiteral("1001"), QString(), 3);
    // On a timeout both the id and the response text stay empty.
    testsupport::waitUntil([&] { return !recorder.seen.isEmpty(); }, 20000);
    return sessionId;
}

} // namespace

TEST(LandingViews, TheScheduleWidgetKeepsOneViewInsideItsBands)
{
    ASSERT_NE(loginservice::service().httpsPort(), 0); // its CA in the "ca" folder before the first view
    ScheduleWidget page(QStringLiteral("about:blank"), nullptr);
    EXPECT_EQ(page.geometry(), QRect(0, 0, 320, 240));
    ASSERT_NE(page.webView(), nullptr);
    // Until setViewGeometry is called the view fills the whole widget; the bands come only with
    // that call.
    EXPECT_EQ(page.webView()->geometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(page.hasMouseTracking());

    page.setViewGeometry(0, 0, 800, 600);
    EXPECT_EQ(page.geometry(), QRect(0, 0, 800, 600));
    // The view leaves 20 pixels free at the top and at the bottom: 600 - 2 * 20 = 560, and for the
    // height of 300 below, 260. Its position is relative to the widget, so moving the page to (30,
    // 40) leaves the view at (0, 20).
    EXPECT_EQ(page.webView()->geometry(), QRect(0, 20, 800, 560));
    page.setViewGeometry(30, 40, 500, 300);
    EXPECT_EQ(page.pos(), QPoint(30, 40));
    EXPECT_EQ(page.webView()->geometry(), QRect(0, 20, 500, 260));

    // Each call replaces the view. The old one goes by deferred deletion, so the count is taken
    // only after settle(); it covers hidden views too, which shows that the old ones are deleted
    // and not just hidden.
    page.newWebEngineView();
    page.newWebEngineView();
    settle();
    EXPECT_EQ(page.findChildren<KxWebEngineView *>().size(), 1);
    EXPECT_EQ(liveViews(&page), 1);
}

TEST(LandingViews, AddressesReachTheRecordsMasked)
{
    ASSERT_NE(loginservice::service().httpsPort(), 0);
    // Taken before the widget exists, because its constructor already makes a view and records the
    // address.
    const qint64 mark = reportlog::mark();
    const QString url = loginservice::httpDomain() + QStringLiteral("/pages/schedule?auth_token=c2VjcmV0");
    ScheduleWidget page(url, nullptr);
    page.updateEngineView(url);
    // Masking concerns the records only: the widget must keep the full address, or it could not
    // load the page with its token.
    EXPECT_EQ(page.url(), url);
    const QString made = recordedUrl(mark, QStringLiteral("ScheduleWidget::newWebEngineView"));
    const QString loaded = recordedUrl(mark, QStringLiteral("ScheduleWidget::updateEngineView"));
    for (const QString &recorded : {made, loaded}) {
        EXPECT_TRUE(recorded.contains(QStringLiteral("auth_token=***"))) << recorded.toStdString();
        EXPECT_FALSE(recorded.contains(QStringLiteral("c2VjcmV0")));
    }

    // Created with new because the pop-up has WA_DeleteOnClose: close() deletes it, which must not
    // happen to an object on the stack.
    auto *popup = new CTempClassRoomPopup(nullptr);
    const QString temporary = loginservice::httpDomain() + QStringLiteral("/pages/temp-classroom?session_id=s-123&type=teacher");
    popup->updateEngineView(temporary);
    EXPECT_EQ(popup->url(), temporary);
    const QString recorded = recordedUrl(mark, QStringLiteral("CTempClassRoomPopup::updateEngineView"));
    EXPECT_FALSE(recorded.contains(QStringLiteral("s-123"))) << recorded.toStdString();
    EXPECT_EQ(recordedUrl(mark, QStringLiteral("CTempClassRoomPopup::newWebEngineView")), QString());
    popup->close();
    settle();
}

TEST(LandingViews, AScheduleThatCannotBeLoadedIsSaidSoWithoutItsTokenAndComesBackOnRetry)
{
    LocalHttpServer failing;
    ASSERT_TRUE(failing.start());
    const QVector<enginepage::FailingAddress> cases = enginepage::failingAddresses(failing, QStringLiteral("/pages/schedule"));
    const enginepage::LoadTimeout loadTimeout(2000);
    // The mark and the message log both start before the first case, so the search for tokens at
    // the end covers everything that the loop produced.
    const qint64 mark = reportlog::mark();
    testsupport::MessageLog log;
    for (const enginepage::FailingAddress &c : cases) {
        SCOPED_TRACE(c.name);
        widgetprobe::Window window(QSize(800, 600));
        ScheduleWidget page(c.address, &window);
        page.setViewGeometry(0, 0, 800, 600);
        page.show();
        KxWebEngineView *view = page.webView();
        ASSERT_TRUE(enginepage::waitForLoadFailed(view, 20000));
        const QString html = enginepage::html(view);
        EXPECT_TRUE(html.contains(QLatin1String(c.reason))) << html.toStdString();
        const QUrl address(c.address);
        // Every part has to be non-empty, since contains() is true for an empty string: a failing
        // address without a query would fail this check whatever the page shows.
        for (const QString &part : {address.host(), address.path(), address.query()})
            EXPECT_FALSE(html.contains(part)) << part.toStdString();
        EXPECT_TRUE(testsupport::waitUntil([&] { return enginepage::markPixels(widgetprobe::shot(&page)) > 200; }, 5000));
        // Only an address whose server can answer again goes on to the retry; for the others the
        // error page is the end of the case.
        if (!c.comesBack)
            continue;
        // The server answers again: "Try again" has the widget load its address once more.
        failing.routePage(address.path(), "<!DOCTYPE html><body style='margin:0;background:#ff8a1f'></body>");
        // A null point means that no button was found. Stopping here keeps the click from landing
        // in the view's top left corner.
        const QPoint retry = enginepage::retryButton(view);
        ASSERT_FALSE(retry.isNull());
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, retry);
        EXPECT_TRUE(landingtest::waitForColour(view, landingtest::EnterOrange)) << "the schedule did not come back";
        // The retry must record the address again with only the token replaced. The mark dates
        // from before the loop, but recordedUrl takes the last record, which is this case's.
        EXPECT_EQ(recordedUrl(mark, QStringLiteral("ScheduleWidget::updateEngineView")),
                  QString(c.address).replace(c.token(), QStringLiteral("***")));
    }

    reportlog::mark(); // what was reported has landed
    // Each token is looked for in all rows and lines since the start, not just those of its own
    // case, and in the whole content of a row, not only its url.
    for (const enginepage::FailingAddress &c : cases) {
        const QString token = c.token();
        for (const reportlog::Row &row : reportlog::readRows(reportlog::appFolder() + QStringLiteral("/log.db"), mark))
            EXPECT_FALSE(row.content.contains(token)) << row.content.toStdString();
        for (const QString &line : log.lines())
            EXPECT_FALSE(line.contains(token)) << line.toStdString();
    }
}

TEST(LandingViews, TheTemporaryClassroomJoinsOnceAndCloses)
{
    ASSERT_NE(loginservice::service().httpsPort(), 0);
    // Has to come before the session is requested, so that the id asked for next belongs to the
    // state in which the page is opened.
    loginservice::reset();
    QString response;
    const QString sessionId = temporarySession(&response);
    ASSERT_FALSE(sessionId.isEmpty()) << response.toStdString();

    gallery::Translation english(QStringLiteral("tavora_en_US"));
    widgetprobe::Window window(QSize(1000, 700));
    // The pop-up deletes itself on closing. The QPointer turns null at that moment, which is how
    // the test sees the closing without touching a dead object.
    QPointer<CTempClassRoomPopup> popup = new CTempClassRoomPopup(&window);
    EXPECT_EQ(popup->size(), QSize(850, 550));
    EXPECT_EQ(popup->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(popup->testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_NE(popup->webView(), nullptr);
    // In the 850 x 550 window this leaves 12 pixels on the left, 13 on the right and 15 at the
    // bottom. The 60 pixels at the top hold the close label at (810, 20).
    EXPECT_EQ(popup->webView()->geometry(), QRect(12, 60, 825, 475));
    ClickableLabel *close = popup->findChild<ClickableLabel *>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->pos(), QPoint(810, 20));
    EXPECT_NE(close->getIcon(ClickableLabel::NormalIcon), nullptr);
    popup->newWebEngineView();
    settle();
    EXPECT_EQ(liveViews(popup), 1);

    // Connected before the page is loaded, so that no early join is missed. The spy keeps copies
    // of the arguments, which is why they can still be read after the pop-up is gone.
    QSignalSpy joins(popup.data(), &CTempClassRoomPopup::joinRoom);
    // Taken before the page opens, so that the wait for clicks counts only events from here on.
    const int since = loginservice::service().nextSeq();
    popup->show();
    popup->updateEngineView(loginservice::httpDomain() + QStringLiteral("/pages/temp-classroom?session_id=%1&type=teacher").arg(sessionId));
    ASSERT_TRUE(landingtest::waitForColour(popup->webView(), landingtest::EnterOrange)) << "the page did not show";
    landingtest::saveScreenshot(QStringLiteral("landing-temp-classroom"), popup);

    // A course copy is the schedule page's: it reaches the view and the pop-up does nothing.
    QSignalSpy prepares(popup->webView(), &KxWebEngineView::sig_prepare4Live);
    popup->webView()->ExecuteJavaScript(QStringLiteral(
        "__tavoraNative.sendMessage(JSON.stringify({msgType: 'prepare4Live', data: {live_id: 'x'}}));"));
    // Waits until the message has reached the view; only then does it mean anything that the
    // pop-up is still there and has not joined.
    ASSERT_TRUE(testsupport::waitUntil([&] { return prepares.count() == 1; }, 20000));
    EXPECT_FALSE(popup.isNull());
    EXPECT_EQ(joins.count(), 0);
    // Two clicks in the page: one join, and the pop-up is gone.
    popup->webView()->ExecuteJavaScript(QStringLiteral(
        "var b = document.querySelector('button.enter'); b.click(); b.click();"));
    // Seeing both clicks at the service proves that the single join below is the pop-up's doing
    // and not the result of a click that never happened.
    const QJsonArray clicks = loginservice::service().waitEvents(
        {{QStringLiteral("event"), QStringLiteral("page_click")}}, 2, since, 20000);
    ASSERT_EQ(clicks.size(), 2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return joins.count() >= 1 && popup.isNull(); }, 20000));
    settle();
    EXPECT_EQ(joins.count(), 1);
    const QJsonObject joined = joins.first().first().toJsonObject();
    const QJsonObject signedData = clicks.at(0).toObject().value(QStringLiteral("data")).toObject();
    // The join data must be what the page reported with its first click, handed on unchanged; a
    // changed member would no longer fit the sign.
    EXPECT_EQ(joined, signedData);
    EXPECT_EQ(joined.value(QStringLiteral("user_id")).toString(), QStringLiteral("1001"));
    EXPECT_FALSE(joined.value(QStringLiteral("sign")).toString().isEmpty());
}

TEST(LandingViews, APageCertificateIsTakenOnlyWhenItChainsToTheProgramsCas)
{
    ASSERT_NE(loginservice::service().httpsPort(), 0);
    QTemporaryDir trustedFolder;
    QTemporaryDir strangerFolder;
    testsupport::TestCertificates trusted(trustedFolder.path());
    testsupport::TestCertificates stranger(strangerFolder.path());
    ASSERT_TRUE(trusted.makeCa());
    ASSERT_TRUE(stranger.makeCa());
    ASSERT_TRUE(trusted.makeServer(QStringLiteral("right"), QStringLiteral("IP:127.0.0.1"), true));
    ASSERT_TRUE(trusted.makeServer(QStringLiteral("wrongname"), QStringLiteral("DNS:elsewhere.invalid"), true));
    // Carries the same name and address as the trusted "right" certificate, so the issuer is the
    // only difference between the accepted and this refused case.
    ASSERT_TRUE(stranger.makeServer(QStringLiteral("right"), QStringLiteral("IP:127.0.0.1"), true));
    // What the program trusts: its "ca" folder joined the default list; this CA joins it the same way.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Added to the present list and not put in its place, so the CAs that are already there stay
    // in force.
    config.setCaCertificates(config.caCertificates() << QSslCertificate::fromPath(trustedFolder.filePath("ca.pem")));
    QSslConfiguration::setDefaultConfiguration(config);

    // Each refused case differs from the accepted one in a single point, the host name or the
    // issuer, so a failure tells which of the two checks is at fault.
    const struct
    {
        const char *name;
        testsupport::TestCertificates *issuer;
        QString certificate;
        bool shown;
    } cases[] = {
        {"a chain to a trusted CA with the host's name", &trusted, QStringLiteral("right"), true},
        {"a trusted CA but another host's name", &trusted, QStringLiteral("wrongname"), false},
        {"an unknown CA", &stranger, QStringLiteral("right"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts with an empty request list, so a request seen below
        // belongs to this certificate.
        LocalHttpServer server;
        server.setTls(c.issuer->certificate(c.certificate), c.issuer->key(c.certificate));
        ASSERT_TRUE(server.start());
        server.routePage(QStringLiteral("/page"), "<!DOCTYPE html><body style='margin:0;background:#ff8a1f'></body>");
        widgetprobe::Window window(QSize(400, 300));
        ScheduleWidget page(server.url(QStringLiteral("/page")), &window);
        page.setViewGeometry(0, 0, 400, 300);
        page.show();
        // A refused certificate ends the connection before an HTTP request is sent, so the absence
        // of requests shows the refusal. The accepted case stops waiting at the first request and
        // has 30 seconds as its limit; a refused one always uses up its 4 seconds, because only
        // time can show that nothing comes.
        const bool requested = testsupport::waitUntil([&] { return !server.requests().isEmpty(); }, c.shown ? 30000 : 4000);
        EXPECT_EQ(requested, c.shown);
        // The colour is awaited only where the page may load; in the refused cases the server's
        // page must not be reached at all.
        if (c.shown) {
            EXPECT_TRUE(landingtest::waitForColour(page.webView(), landingtest::EnterOrange));
        }
    }
}
