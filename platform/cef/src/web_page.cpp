// Page hooks forwarded to the browser engine, which asks the browser's client.
#include "web_page.h"

#include "browser_engine.h"

namespace cefimpl {

// Passes the page's hooks to the browser engine, whose answer decides. The engine is held by a
// QPointer, which is null after detach() or once the engine is destroyed. From then on navigation
// is refused, no window is created, certificate errors are not accepted and console messages take
// Qt's default path.
WebPage::WebPage(BrowserEngine *engine, QObject *parent) : QWebEnginePage(parent), m_engine(engine) {}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!m_engine)
        return false;
    return m_engine->acceptNavigation(url, type, isMainFrame);
}

QWebEnginePage *WebPage::createWindow(WebWindowType type)
{
    return m_engine ? m_engine->createWindow(type) : nullptr;
}

bool WebPage::certificateError(const QWebEngineCertificateError &error)
{
    return m_engine && m_engine->certificateError(error);
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                       const QString &sourceID)
{
    // True means the engine dealt with the message, so Qt's own output is skipped.
    if (m_engine && m_engine->consoleMessage(int(level), message, lineNumber, sourceID))
        return;
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

} // namespace cefimpl
