// The page of a browser: passes navigation, pop-up, certificate and console decisions to its engine.
#pragma once

#include <QPointer>
#include <QWebEnginePage>

namespace cefimpl {

class BrowserEngine;

class WebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    WebPage(BrowserEngine *engine, QObject *parent);
    void detach() { m_engine = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool certificateError(const QWebEngineCertificateError &error) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    QPointer<BrowserEngine> m_engine;
};

} // namespace cefimpl
