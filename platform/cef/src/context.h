// The engine's process-wide state: settings, the application object, open browsers and downloads.
#pragma once

#include <functional>

#include <QObject>
#include <QVector>

#include <cef/cef_app.h>

#include "engine_options.h"

class QWebEngineDownloadItem;
class QWebEnginePage;

namespace cefimpl {

class BrowserImpl;

class EngineContext : public QObject
{
    Q_OBJECT
public:
    // Null before CefInitialize.
    static EngineContext *instance();
    // Runs fn later on the GUI thread, from the event loop, as the engine's UI-thread tasks run.
    static void post(std::function<void()> fn);

    bool initialize(const CefMainArgs &args, const CefSettings &settings, CefRefPtr<CefApp> app);
    void shutdown();
    bool isInitialized() const { return m_initialized; }

    bool windowlessRenderingEnabled() const { return m_settings.windowless_rendering_enabled != 0; }
    const EngineOptions &options() const { return m_options; }
    CefRefPtr<CefCommandLine> commandLine() const { return m_commandLine; }

    int nextBrowserId() { return ++m_lastBrowserId; }
    void registerBrowser(CefRefPtr<BrowserImpl> browser);
    void unregisterBrowser(BrowserImpl *browser);
    BrowserImpl *browserForPage(QWebEnginePage *page) const;

    explicit EngineContext(QObject *parent);
    ~EngineContext() override;

private:
    void onDownloadRequested(QWebEngineDownloadItem *item);

    bool m_initialized = false;
    CefSettings m_settings;
    CefRefPtr<CefApp> m_app;
    CefRefPtr<CefCommandLine> m_commandLine;
    EngineOptions m_options;
    QVector<CefRefPtr<BrowserImpl>> m_browsers;
    int m_lastBrowserId = 0;
};

} // namespace cefimpl
