// Start-up, shut-down and downloads of the engine, and the process-wide entry points.
#include "context.h"

#include <unistd.h>

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include "browser_engine.h"
#include "browser_impl.h"
#include "download.h"

namespace cefimpl {

namespace {

// Sets Qt WebEngine up for the process, keeps the list of open browsers and passes downloads to
// their clients. CefInitialize() creates the one EngineContext and runs initialize(), which sets
// the environment variables before it touches the profile; CreateBrowser() then registers browsers
// and queues their creation. CefShutdown() closes what is still registered but keeps the context
// object, so a later CefInitialize() reuses it. Work that must not run inside the caller goes
// through post().
EngineContext *g_context = nullptr;

QVector<QPair<QString, QString>> switchesOf(const std::vector<CefString> &argv)
{
    QVector<QPair<QString, QString>> switches;
    // Starts at 1 to skip the program. For "--lang=de" the equals sign is at 6, so the name is the
    // 4 characters from 2, "lang", and the value starts at 7. A bare "--" is too short and is
    // skipped.
    for (size_t i = 1; i < argv.size(); ++i) {
        const QString arg = QString::fromStdString(argv[i].ToString());
        if (!arg.startsWith("--") || arg.size() < 3)
            continue;
        const int eq = arg.indexOf('=');
        if (eq < 0)
            switches.append({arg.mid(2), QString()});
        else
            switches.append({arg.mid(2, eq - 2), arg.mid(eq + 1)});
    }
    return switches;
}

} // namespace

EngineContext::EngineContext(QObject *parent) : QObject(parent) {}

EngineContext::~EngineContext() = default;

EngineContext *EngineContext::instance()
{
    return g_context;
}

void EngineContext::post(std::function<void()> fn)
{
    // Before the context exists the application object takes the call. The function runs later
    // from the event loop, even when post() is called on the main thread; with neither object it
    // is dropped.
    QObject *target = g_context ? static_cast<QObject *>(g_context) : QCoreApplication::instance();
    if (target)
        QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection);
}

bool EngineContext::initialize(const CefMainArgs &args, const CefSettings &settings, CefRefPtr<CefApp> app)
{
    if (m_initialized)
        return false;
    m_settings = settings;
    m_app = app;

    // Chromium refuses to run its sandbox as root; everyone else keeps it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        // Reached only if the variable is unset or empty; a value given from outside stands.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qInfo() << "engine: running as root, the renderer sandbox is off";
    } else if (settings.no_sandbox) {
        qInfo() << "engine: no_sandbox ignored, the renderer sandbox stays on";
    }

    m_commandLine = CefCommandLine::CreateCommandLine();
    if (args.argc > 0 && args.argv) {
        m_commandLine->InitFromArgv(args.argc, args.argv);
    } else {
        std::vector<std::string> own;
        for (const QString &a : QCoreApplication::arguments())
            own.push_back(a.toStdString());
        // The pointers are taken in a second loop, once own has stopped growing: a reallocation
        // could move the strings and leave earlier pointers dangling.
        std::vector<const char *> argv;
        for (const auto &a : own)
            argv.push_back(a.c_str());
        m_commandLine->InitFromArgv(int(argv.size()), argv.data());
    }
    // The engine reads the program's own arguments itself; only what the application adds is mapped here.
    std::vector<CefString> before, after;
    // A snapshot from before the application changes the same command line object.
    m_commandLine->GetArgv(before);
    if (m_app)
        m_app->OnBeforeCommandLineProcessing(CefString(), m_commandLine);
    m_commandLine->GetArgv(after);
    const QVector<QPair<QString, QString>> all = switchesOf(after);
    // Appended switches come last, so the count of the earlier ones marks where the new ones
    // begin. With --a and --b before and --c=1 added, known is 2 and mid(2) holds only c. This
    // relies on the application appending and not resetting the line.
    const int known = switchesOf(before).size();
    m_options = engineOptionsFromSwitches(all.mid(known));
    for (const QString &s : m_options.refused)
        qWarning() << "engine: switch refused, web security and the sandbox stay on:" << s;
    for (const QString &s : m_options.dropped)
        qInfo() << "engine: switch without a meaning on this platform dropped:" << s;

    QStringList flags = m_options.chromiumFlags;
    if (!settings.javascript_flags.empty())
        flags << "--js-flags=" + QString::fromStdString(settings.javascript_flags.ToString());
    if (!flags.isEmpty()) {
        // Flags from the environment are kept and the new ones go after them.
        QByteArray existing = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!existing.isEmpty())
            existing += ' ';
        // Must happen before the profile is first used below, because Qt WebEngine reads the
        // variable when it starts up.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", existing + flags.join(' ').toUtf8());
    }
    // The debugging port is bound to the loopback address, so other machines cannot reach it. A
    // value already in the environment takes precedence.
    if (settings.remote_debugging_port > 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_REMOTE_DEBUGGING"))
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + QByteArray::number(settings.remote_debugging_port));

    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    const QString cachePath = QString::fromStdString(settings.cache_path.ToString());
    // One directory serves both cache and persistent storage; an empty path leaves the profile's
    // defaults.
    if (!cachePath.isEmpty()) {
        profile->setCachePath(cachePath);
        profile->setPersistentStoragePath(cachePath);
    }
    if (!settings.user_agent.empty())
        profile->setHttpUserAgent(QString::fromStdString(settings.user_agent.ToString()));
    // The explicit language list wins over the locale; if both are empty the profile keeps its
    // default.
    const CefString languages = settings.accept_language_list.empty() ? settings.locale : settings.accept_language_list;
    if (!languages.empty())
        profile->setHttpAcceptLanguage(QString::fromStdString(languages.ToString()));
    QWebEngineSettings *defaults = profile->settings();
    if (m_options.autoplayWithoutGesture)
        defaults->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    if (m_options.localFileAccess) {
        // The program's own local pages read files, and read from the network without cross-origin
        // checks: the live page fetches its HLS stream for Media Source Extensions, and QtWebEngine
        // lets a file page read nothing remote otherwise, whatever the server allows.
        defaults->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        defaults->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    }
    connect(profile, &QWebEngineProfile::downloadRequested, this, &EngineContext::onDownloadRequested);

    // CreateBrowser() tests this flag, so it has to be set before OnContextInitialized runs, where
    // an application may open its first browser.
    m_initialized = true;
    // A counted copy, since shutdown() may clear m_app before the queued call runs.
    CefRefPtr<CefApp> appRef = m_app;
    post([appRef] {
        if (!appRef)
            return;
        if (CefRefPtr<CefBrowserProcessHandler> handler = appRef->GetBrowserProcessHandler())
            handler->OnContextInitialized();
    });
    return true;
}

void EngineContext::shutdown()
{
    // Iterates over a copy because finishClose() ends in unregisterBrowser(), which removes
    // entries from m_browsers. The copy also keeps the browsers alive during the loop.
    const QVector<CefRefPtr<BrowserImpl>> open = m_browsers;
    for (const CefRefPtr<BrowserImpl> &browser : open)
        browser->finishClose();
    // finishClose() leaves its engines to deleteLater(), and the event loop may not run again
    // after shutdown, so the pending deletions are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_browsers.clear();
    // Without this, a second initialize() would connect the profile twice and each download would
    // be handled twice.
    disconnect(QWebEngineProfile::defaultProfile(), nullptr, this, nullptr);
    m_app = nullptr;
    m_initialized = false;
}

void EngineContext::registerBrowser(CefRefPtr<BrowserImpl> browser)
{
    // The list holds a counted reference, which keeps an open browser alive even if the client
    // stores none.
    m_browsers.append(browser);
}

void EngineContext::unregisterBrowser(BrowserImpl *browser)
{
    for (int i = 0; i < m_browsers.size(); ++i) {
        if (m_browsers[i].get() == browser) {
            // This may drop the last reference; finishClose() holds one of its own while it calls
            // here.
            m_browsers.remove(i);
            return;
        }
    }
}

BrowserImpl *EngineContext::browserForPage(QWebEnginePage *page) const
{
    // A browser whose queued create() has not run yet has no engine and is passed over.
    for (const CefRefPtr<BrowserImpl> &browser : m_browsers)
        if (browser->engine() && browser->engine()->page() == page)
            return browser.get();
    return nullptr;
}

// Finds the browser by the item's page, lets the client decide in OnBeforeDownload, and then
// reports progress through OnDownloadUpdated until the download ends.
void EngineContext::onDownloadRequested(QWebEngineDownloadItem *item)
{
    BrowserImpl *found = browserForPage(item->page());
    if (!found || found->isClosed())
        return; // nobody accepts it: the engine cancels it
    // The handler may close the browser during its callback, so a counted reference is held from
    // here on.
    CefRefPtr<BrowserImpl> browser(found);
    CefRefPtr<CefClient> client = browser->client();
    CefRefPtr<CefDownloadHandler> handler = client ? client->GetDownloadHandler() : nullptr;
    if (!handler)
        return;
    // The view of a windowless browser is hidden and cannot carry a dialog, so the widget behind
    // the handle given at creation is used. QWidget::find() returns null if the handle belongs to
    // no widget of this process.
    QWidget *dialogParent = browser->isWindowless() ? QWidget::find(WId(browser->parentWindow()))
                                                    : static_cast<QWidget *>(browser->engine()->view());
    CefRefPtr<DownloadItem> download = new DownloadItem(item);
    CefRefPtr<BeforeDownloadCallback> decision = new BeforeDownloadCallback(item, dialogParent);
    handler->OnBeforeDownload(browser, download, item->suggestedFileName().toStdString(), decision);
    decision->expire();
    // Read straight after OnBeforeDownload returns, so the handler has to decide within that call.
    // An item still waiting for an answer is cancelled.
    if (!decision->accepted()) {
        if (item->state() == QWebEngineDownloadItem::DownloadRequested)
            item->cancel();
        return;
    }

    // Progress goes to the handler until the download ends; then the connections and references go.
    auto *watch = new QObject(this);
    CefRefPtr<DownloadItemCallback> control = new DownloadItemCallback(item);
    struct Last
    {
        qint64 received = -1, total = -1;
        // No download state has the value -1, so the first update() gets through the comparison.
        int state = -1;
    };
    // Each connect() stores its own copy of the lambda; the shared pointer makes the copies
    // compare against the same last values.
    auto last = std::make_shared<Last>();
    QPointer<QWebEngineDownloadItem> guarded(item);
    auto update = [browser, handler, download, control, last, guarded, watch] {
        if (!guarded)
            return;
        const int state = int(guarded->state());
        // Two signals lead here, so the same figures can arrive twice. A repeat of 100 of 100
        // bytes in the same state is skipped, but a change to completed with equal bytes is
        // reported.
        if (guarded->receivedBytes() == last->received && guarded->totalBytes() == last->total && state == last->state)
            return;
        last->received = guarded->receivedBytes();
        last->total = guarded->totalBytes();
        last->state = state;
        handler->OnDownloadUpdated(browser, download, control);
        // Any other state means completed, cancelled or interrupted. The deletion is deferred
        // because this code may be running from one of the watcher's own connections.
        if (state != QWebEngineDownloadItem::DownloadInProgress && state != QWebEngineDownloadItem::DownloadRequested)
            watch->deleteLater();
    };
    connect(item, &QWebEngineDownloadItem::downloadProgress, watch, update);
    connect(item, &QWebEngineDownloadItem::stateChanged, watch, update);
    // Covers an item destroyed before it reaches an end state.
    connect(item, &QObject::destroyed, watch, &QObject::deleteLater);
    // Reports the state already reached during OnBeforeDownload, before the signals were
    // connected.
    update();
}

} // namespace cefimpl

using cefimpl::EngineContext;

bool CefCurrentlyOn(CefThreadId threadId)
{
    // Only the UI thread is recognised: other thread ids give false, as does a call made before
    // the application object exists.
    QCoreApplication *app = QCoreApplication::instance();
    return threadId == TID_UI && app && QThread::currentThread() == app->thread();
}

int CefExecuteProcess(const CefMainArgs &, CefRefPtr<CefApp>, void *)
{
    // In CEF, -1 tells the caller that this is the browser process and start-up should go on. Qt
    // WebEngine launches its own helper process for rendering.
    return -1;
}

bool CefInitialize(const CefMainArgs &args, const CefSettings &settings, CefRefPtr<CefApp> application, void *)
{
    // A plain QCoreApplication is not enough, since the views are widgets.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning() << "engine: CefInitialize needs the QApplication";
        return false;
    }
    if (EngineContext::instance() && EngineContext::instance()->isInitialized())
        return false;
    // Made once, with the application as parent, so it is destroyed along with it.
    if (!EngineContext::instance())
        cefimpl::g_context = new EngineContext(QCoreApplication::instance());
    return cefimpl::g_context->initialize(args, settings, application);
}

void CefShutdown()
{
    if (EngineContext *context = EngineContext::instance())
        context->shutdown();
}

void CefEnableHighDPISupport() {}

CefRefPtr<CefCommandLine> CefGetProcessCommandLine()
{
    EngineContext *context = EngineContext::instance();
    // Before CefInitialize() the caller gets a new, empty command line, not the program's
    // arguments.
    return context ? context->commandLine() : CefCommandLine::CreateCommandLine();
}

bool CefBrowserHost::CreateBrowser(const CefWindowInfo &windowInfo, CefRefPtr<CefClient> client, const CefString &url,
                                   const CefBrowserSettings &settings, CefRefPtr<CefRequestContext>)
{
    EngineContext *context = EngineContext::instance();
    if (!context || !context->isInitialized()) {
        qWarning() << "engine: CreateBrowser before CefInitialize";
        return false;
    }
    if (windowInfo.windowless_rendering_enabled && !context->windowlessRenderingEnabled()) {
        qWarning() << "engine: a windowless browser needs windowless_rendering_enabled in the settings";
        return false;
    }
    CefRefPtr<cefimpl::BrowserImpl> browser =
        new cefimpl::BrowserImpl(context->nextBrowserId(), windowInfo, client, settings, nullptr);
    // Registered before creation is queued, so a shutdown in between finds it: finishClose() sets
    // m_closing and the queued create() then does nothing.
    context->registerBrowser(browser);
    const QString target = QString::fromStdString(url.ToString());
    // True means only that creation is queued. The client receives the browser later through
    // OnAfterCreated, not inside this call.
    EngineContext::post([browser, target] { browser->create(target); });
    return true;
}
