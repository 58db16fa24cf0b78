// The engine's page behind a browser widget, reached through the layer's own objects.
#include <testsupport/enginepage.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/waituntil.h>

#include <webhost/cefviewwidget.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

#include "browser_engine.h"
#include "browser_impl.h"

namespace enginepage {

namespace {

// Finds the QWebEnginePage behind a CefViewWidget, runs scripts in it and reads the widget's
// pixels, so that tests can tell which page is really shown. The script helpers go through
// evaluate(), which yields an empty string when there is no page or no answer in time.
// waitForLoadFailed() joins a script check with a pixel count. LoadTimeout and failingAddresses()
// set up the failures: a timeout changed for one scope, and addresses that fail in different ways.
QWebEnginePage *pageOf(CefViewWidget *view)
{
    const CefRefPtr<CefBrowser> browser = view ? view->getBrowser() : nullptr;
    // Every browser of the program is the layer's.
    cefimpl::BrowserEngine *engine = browser ? static_cast<cefimpl::BrowserImpl *>(browser.get())->engine() : nullptr;
    return engine && engine->view() ? engine->view()->page() : nullptr;
}

// Alpha is not compared, and the tolerance is inclusive: with 8, a red of 26 matches 18 to 34.
bool near(QRgb pixel, QRgb colour, int tolerance)
{
    return qAbs(qRed(pixel) - qRed(colour)) <= tolerance && qAbs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           qAbs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

int count(const QImage &picture, QRgb colour)
{
    // RGB32 has four bytes to a pixel whatever the picture's own format was, so a scan line can be
    // read as an array of QRgb.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            found += near(line[x], colour, 8) ? 1 : 0;
    }
    return found;
}

} // namespace

QString evaluate(CefViewWidget *view, const QString &script, int timeoutMs)
{
    QWebEnginePage *page = pageOf(view);
    if (!page)
        return QString();
    // Shared with the callback, because the answer may come after the wait has timed out and this
    // function has returned; references to locals would then dangle.
    auto answer = std::make_shared<QString>();
    auto answered = std::make_shared<bool>(false);
    page->runJavaScript(script, [answer, answered](const QVariant &value) {
        *answer = value.toString();
        *answered = true;
    });
    testsupport::waitUntil([&] { return *answered; }, timeoutMs);
    return *answer;
}

QString html(CefViewWidget *view)
{
    return evaluate(view, QStringLiteral("document.documentElement ? document.documentElement.outerHTML : ''"));
}

// String() turns a missing document into the text \"null\", which counts as not shown. The limit
// of 1 second keeps a page that does not answer from using up the whole time of
// waitForLoadFailed() in one check.
bool showsLoadFailed(CefViewWidget *view)
{
    return evaluate(view, QStringLiteral("String(document.documentElement && "
                                         "document.documentElement.getAttribute('data-tavora-page') === 'load-failed')"),
                    1000) == QLatin1String("true");
}

bool waitForLoadFailed(CefViewWidget *view, int timeoutMs)
{
    static const QRgb EngineBlue = qRgb(0x1a, 0x73, 0xe8);
    int engineSeen = 0;
    const bool shown = testsupport::waitUntil(
        [&] {
            // The pixels are counted first, and a single engine pixel ends the wait. So a count
            // above 0 is still there after the loop, and `shown` alone does not mean success.
            engineSeen = count(view->grab().toImage(), EngineBlue);
            return engineSeen > 0 || showsLoadFailed(view);
        },
        timeoutMs);
    EXPECT_EQ(engineSeen, 0) << "the engine's error page reached the screen";
    EXPECT_TRUE(shown) << "no page for the failed load; the document: " << html(view).left(400).toStdString();
    return shown && engineSeen == 0;
}

// Gives the centre of the button: left 100 and width 80 make x 140. No button, no page or no
// answer gives an empty object and so a null point.
QPoint retryButton(CefViewWidget *view)
{
    const QJsonObject box = QJsonDocument::fromJson(
                                evaluate(view, QStringLiteral("(function () {"
                                                              "  var b = document.querySelector('[data-tavora-retry]');"
                                                              "  if (!b) return '{}';"
                                                              "  var r = b.getBoundingClientRect();"
                                                              "  return JSON.stringify({x: r.left + r.width / 2, y: r.top + r.height / 2});"
                                                              "})()"))
                                    .toUtf8())
                                .object();
    if (box.isEmpty())
        return QPoint();
    // Page pixels are the view's: the layer fits the page to the view's scale.
    return QPoint(qRound(box.value(QStringLiteral("x")).toDouble()), qRound(box.value(QStringLiteral("y")).toDouble()));
}

int markPixels(const QImage &picture)
{
    return count(picture, qRgb(0x1a, 0x9e, 0x93));
}

// The old value is saved before the new one is set, so nested objects put the timeouts back in
// reverse order.
LoadTimeout::LoadTimeout(int msec)
    : m_saved(CefViewWidget::loadTimeout())
{
    CefViewWidget::setLoadTimeout(msec);
}

LoadTimeout::~LoadTimeout()
{
    CefViewWidget::setLoadTimeout(m_saved);
}

QString FailingAddress::token() const
{
    // Takes everything after the first \"auth_token=\", so an address ending in
    // \"?auth_token=tk-404\" gives \"tk-404\".
    return address.section(QStringLiteral("auth_token="), 1);
}

QVector<FailingAddress> failingAddresses(LocalHttpServer &server, const QString &path)
{
    // Listening on port 0 and closing again yields a port number on which nothing listens, so that
    // a connection to it is refused.
    QTcpServer closed;
    EXPECT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    LocalHttpServer::Reply silent;
    silent.silent = true;
    LocalHttpServer::Reply missing;
    missing.status = 404;
    missing.body = "<html><body style=\"background:#0000ff\">Not found</body></html>";
    missing.contentType = "text/html";
    LocalHttpServer::Reply broken;
    broken.status = 500;
    // The routes carry no query, since the server cuts it off before it looks up the path; the
    // tokens below do not disturb the match.
    server.route(QStringLiteral("/silent") + path, silent);
    server.route(QStringLiteral("/missing") + path, missing);
    server.route(QStringLiteral("/broken") + path, broken);
    const char *const unavailable = "The server cannot provide this page right now.";
    // The last value is true just for the entries whose address lies on `server`. The first two
    // never reach it: one port is closed, and names under .invalid do not resolve.
    return {
        {"refused", QStringLiteral("http://127.0.0.1:%1%2?auth_token=tk-refused").arg(closedPort).arg(path),
         "The connection to the server failed.", false},
        {"unresolved", QStringLiteral("http://tavora-nowhere.invalid%1?auth_token=tk-unresolved").arg(path),
         "The server could not be found.", false},
        {"silent", server.url(QStringLiteral("/silent%1?auth_token=tk-silent").arg(path)),
         "The server did not answer in time.", true},
        {"404", server.url(QStringLiteral("/missing%1?auth_token=tk-404").arg(path)), unavailable, true},
        {"500", server.url(QStringLiteral("/broken%1?auth_token=tk-500").arg(path)), unavailable, true},
    };
}

} // namespace enginepage
