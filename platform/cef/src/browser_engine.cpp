// One browser's page: a QWebEngineView that, for a windowless browser, never reaches the screen. Its pixels are
// grabbed at the frame rate and handed to the render handler with the rectangles that changed; input from the
// host is turned into Qt events for the view; the renderer scripts and the web channel carry process messages.
#include "browser_engine.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSslCertificate>
#include <QStyleHints>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineContextMenuData>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtMath>

#include "browser_impl.h"
#include "context.h"
#include "context_menu_params.h"
#include "frame_diff.h"
#include "frame_impl.h"
#include "input_events.h"
#include "net_errors.h"
#include "renderer_bridge.h"
#include "web_page.h"

namespace cefimpl {

namespace {

// Gives an empty string when the resource cannot be opened. The caller then goes on with an empty
// script, so the warning is the only sign that the renderer side will not work.
QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "engine: missing resource" << path;
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The renderer side: the channel client and bridge in a world of their own, the page objects in the page's.
// Only the texts are kept: script objects belong to the engine, which is gone when statics are destroyed.
QList<QWebEngineScript> rendererScripts()
{
    // Read once, on the first call, and shared by later browsers. The newline keeps the last line
    // of the channel client apart from the first line of the bridge: a closing line comment there
    // would otherwise swallow it.
    static const QString rendererSource = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + '\n' +
                                          readResource(QStringLiteral(":/cefrenderer/renderer_isolated.js"));
    static const QString pageSource = readResource(QStringLiteral(":/cefrenderer/renderer_page.js"));
    QWebEngineScript renderer;
    renderer.setName(QStringLiteral("tavora-renderer"));
    renderer.setSourceCode(rendererSource);
    // This must be the world the constructor passes to setWebChannel(): the channel's transport
    // object exists only there, and scripts of the page cannot reach into it.
    renderer.setWorldId(QWebEngineScript::ApplicationWorld);
    // Runs before the document's own scripts, so a page cannot send or expect anything before the
    // bridge is in place.
    renderer.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Sub-frames get the bridge too, which is why onRendererMessage() has to look at its mainFrame
    // flag.
    renderer.setRunsOnSubFrames(true);
    QWebEngineScript page;
    page.setName(QStringLiteral("tavora-page"));
    page.setSourceCode(pageSource);
    // Objects meant for the page's own code have to live in the world that code runs in; the two
    // worlds share the DOM but not their JavaScript variables.
    page.setWorldId(QWebEngineScript::MainWorld);
    page.setInjectionPoint(QWebEngineScript::DocumentCreation);
    page.setRunsOnSubFrames(true);
    return {renderer, page};
}

// Keeps the host's answer for the authenticationRequired lambda, which reads it as soon as
// GetAuthCredentials() returns. A Continue() called after that changes only this object and has no
// effect on the request.
class AuthCallback : public CefAuthCallback
{
public:
    void Continue(const CefString &username, const CefString &password) override
    {
        given = true;
        user = QString::fromStdString(username.ToString());
        pass = QString::fromStdString(password.ToString());
    }
    void Cancel() override { given = false; }
    // False until Continue() is called, so a handler that returns true without having answered
    // ends up cancelling the request.
    bool given = false;
    QString user, pass;
    IMPLEMENT_REFCOUNTING(AuthCallback);
};

// Works like AuthCallback: certificateError() reads the flag right after the handler returns. With
// no answer by then it is still false, and the certificate is rejected.
class RequestCallback : public CefRequestCallback
{
public:
    void Continue(bool allow) override { allowed = allow; }
    void Cancel() override { allowed = false; }
    bool allowed = false;
    IMPLEMENT_REFCOUNTING(RequestCallback);
};

// Encodes the whole chain when it is made, so the handler may keep the object after Qt's
// certificate list is gone.
class SSLInfo : public CefSSLInfo
{
public:
    explicit SSLInfo(const QList<QSslCertificate> &chain)
    {
        for (const QSslCertificate &cert : chain)
            m_der.push_back(cert.toDer().toStdString());
    }
    size_t GetChainSize() override { return m_der.size(); }
    // An index past the end gives an empty string rather than reading outside the vector.
    std::string GetDEREncoded(size_t index) override { return index < m_der.size() ? m_der[index] : std::string(); }

private:
    std::vector<std::string> m_der;
    IMPLEMENT_REFCOUNTING(SSLInfo);
};

// Maps only the widget's corner and adds the local position afterwards, so fractions survive: a
// widget at (100, 50) and a local point (10.5, 4.25) give (110.5, 54.25). Mapping the point itself
// as a QPoint would round it.
QPointF globalOf(QWidget *widget, const QPointF &local)
{
    return QPointF(widget->mapToGlobal(QPoint(0, 0))) + local;
}

} // namespace

// The channel, the scripts and the settings are put in place before any load can start, since
// scripts injected at document creation reach only documents created later. A windowless view is
// also given its size and zoom before it is shown, so that its first layout already has the host's
// measures.
BrowserEngine::BrowserEngine(BrowserImpl *browser) : m_browser(browser), m_windowless(browser->isWindowless())
{
    // nextTimestamp() reads this clock, so it has to run before the first input event is sent.
    m_clock.start();
    m_view = new QWebEngineView;
    // With this policy the widget emits customContextMenuRequested instead of opening Qt's own
    // menu, which leads to onContextMenu().
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    if (m_windowless) {
        // Rendered and grabbed, never mapped: the owner's widget shows the pixels.
        m_view->setAttribute(Qt::WA_DontShowOnScreen);
        // Qt can quit the application when its last window closes; the hidden view must not take
        // part in that count.
        m_view->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_page = new WebPage(this, m_view);
    m_view->setPage(m_page);
    m_bridge = new RendererBridge(this);
    m_channel = new QWebChannel(this);
    // The script side finds the bridge under this id in the channel's objects, so the name has to
    // match the one used in the renderer script.
    m_channel->registerObject(QStringLiteral("__tavoraRenderer"), m_bridge);
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    for (const QWebEngineScript &script : rendererScripts())
        m_page->scripts().insert(script);
    applyPageSettings();

    connect(m_bridge, &RendererBridge::messageFromRenderer, this, &BrowserEngine::onRendererMessage);
    connect(m_page, &QWebEnginePage::loadStarted, this, &BrowserEngine::onLoadStarted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &BrowserEngine::onLoadFinished);
    // Qt counts progress from 0 to 100 and the handler takes 0.0 to 1.0: 45 is passed on as 0.45.
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        if (CefRefPtr<CefDisplayHandler> display = m_browser->client() ? m_browser->client()->GetDisplayHandler() : nullptr)
            display->OnLoadingProgressChange(m_browser, progress / 100.0);
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (CefRefPtr<CefDisplayHandler> display = m_browser->client() ? m_browser->client()->GetDisplayHandler() : nullptr)
            display->OnAddressChange(m_browser, m_browser->GetMainFrame(), url.toString(QUrl::FullyEncoded).toStdString());
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        if (!m_windowless && m_view)
            m_view->setWindowTitle(title);
        if (CefRefPtr<CefDisplayHandler> display = m_browser->client() ? m_browser->client()->GetDisplayHandler() : nullptr)
            display->OnTitleChange(m_browser, title.toStdString());
    });
    // Also the end of requestClose(): Qt emits this signal once the page has agreed to be
    // unloaded, or when a script closes its window. The page has had its say by then, so the close
    // is forced.
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, [this] { m_browser->CloseBrowser(true); });
    connect(m_page, &QWebEnginePage::featurePermissionRequested, this, &BrowserEngine::onFeaturePermission);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &BrowserEngine::onRenderProcessTerminated);
    // The authenticator is filled in or cleared before this lambda returns, because Qt goes on
    // with the request right after it. The handler therefore has to call Continue() during
    // GetAuthCredentials(). The port passed on is -1 when the address names none.
    connect(m_page, &QWebEnginePage::authenticationRequired, this, [this](const QUrl &url, QAuthenticator *auth) {
        CefRefPtr<CefRequestHandler> handler = m_browser->client() ? m_browser->client()->GetRequestHandler() : nullptr;
        CefRefPtr<AuthCallback> callback = new AuthCallback;
        if (handler && handler->GetAuthCredentials(m_browser, url.toString().toStdString(), false, url.host().toStdString(),
                                                   url.port(), auth->realm().toStdString(), CefString(), callback) &&
            callback->given) {
            auth->setUser(callback->user);
            auth->setPassword(callback->pass);
        } else {
            *auth = QAuthenticator(); // a null authenticator cancels
        }
    });
    // Only a window of its own follows the size the page asks for; a windowless view takes its
    // size from the host in updateGeometry().
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &geometry) {
        if (!m_windowless && m_view)
            m_view->setGeometry(geometry);
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, &BrowserEngine::onContextMenu);

    // Done before show(), so that the first paint and any child widget made while showing already
    // pass through eventFilter().
    watchWidget(m_view);
    if (m_windowless) {
        updateGeometry();
        m_view->show();
        // Qt's default coarse timer may drift by about five per cent to join other timers, which
        // shows as uneven frames at intervals as short as 16 ms.
        m_frameTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_frameTimer, &QTimer::timeout, this, &BrowserEngine::onFrameTick);
        setFrameRate(m_browser->GetWindowlessFrameRate());
        m_frameTimer.start();
    } else {
        // A starting size that holds until the page or the user changes it.
        m_view->resize(800, 600);
        m_view->show();
    }
}

// The owner may have called shutdown() already; a second run finds the view and the page null and
// skips them.
BrowserEngine::~BrowserEngine()
{
    shutdown();
}

QWebEnginePage *BrowserEngine::page() const
{
    return m_page;
}

// Asking for winId() makes Qt create a native window if the view has none yet, so this call can
// have an effect on the widget. After shutdown() the null handle is returned.
CefWindowHandle BrowserEngine::windowHandle() const
{
    return m_view ? CefWindowHandle(m_view->winId()) : kNullWindowHandle;
}

// Cuts every tie before the view goes. The view is deleted later, from the event loop, because
// this may be running inside one of its own or its page's signals; so both can outlive this object
// for a while and must no longer call into it. The members are nulled at the end, and the checks
// on m_view and m_page elsewhere then make late calls return early.
void BrowserEngine::shutdown()
{
    m_frameTimer.stop();
    if (m_page) {
        m_page->detach();
        m_page->disconnect(this);
        // The channel is a child of this object while the page lasts until the deferred delete, so
        // the page has to let go of it first.
        m_page->setWebChannel(nullptr, QWebEngineScript::ApplicationWorld);
    }
    if (m_bridge)
        m_bridge->disconnect(this);
    if (m_view) {
        m_view->disconnect(this);
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = nullptr;
    m_page = nullptr;
    m_popup = nullptr;
}

// Lets the page run its beforeunload handler, which may refuse. Nothing is closed here: consent
// comes back through windowCloseRequested.
void BrowserEngine::requestClose()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::RequestClose);
}

// Null for a browser with a window of its own even if its client has a render handler. Callers
// rely on this: a null check is enough to skip painting, pop-up, cursor and position reports for
// such a browser.
CefRefPtr<CefRenderHandler> BrowserEngine::renderHandler() const
{
    CefRefPtr<CefClient> client = m_browser->client();
    return client && m_windowless ? client->GetRenderHandler() : nullptr;
}

// Device pixels per logical pixel of the view. The host counts in device pixels and Qt widgets in
// logical ones, so positions and sizes are multiplied or divided by this on the way through. The
// result is above zero, which lets callers divide by it.
qreal BrowserEngine::hiddenRatio() const
{
    const qreal ratio = m_view ? m_view->devicePixelRatioF() : 1.0;
    return ratio > 0 ? ratio : 1.0;
}

// Goes down the whole tree because the engine draws into and takes input on a widget inside the
// view, whose events the view itself does not get. Meeting a widget twice does not double its
// events: Qt drops the earlier entry when the same filter is installed again.
void BrowserEngine::watchWidget(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QObject *child : widget->children())
        if (child->isWidgetType())
            watchWidget(static_cast<QWidget *>(child));
}

void BrowserEngine::applyPageSettings()
{
    const CefBrowserSettings &cs = m_browser->settings();
    QWebEngineSettings *s = m_page->settings();
    // The setting has three states: the default one matches neither branch and leaves the engine's
    // own value alone.
    auto apply = [s](cef_state_t state, QWebEngineSettings::WebAttribute attribute) {
        if (state == STATE_ENABLED)
            s->setAttribute(attribute, true);
        else if (state == STATE_DISABLED)
            s->setAttribute(attribute, false);
    };
    apply(cs.javascript, QWebEngineSettings::JavascriptEnabled);
    apply(cs.javascript_access_clipboard, QWebEngineSettings::JavascriptCanAccessClipboard);
    apply(cs.javascript_dom_paste, QWebEngineSettings::JavascriptCanPaste);
    apply(cs.plugins, QWebEngineSettings::PluginsEnabled);
    apply(cs.image_loading, QWebEngineSettings::AutoLoadImages);
    apply(cs.local_storage, QWebEngineSettings::LocalStorageEnabled);
    apply(cs.webgl, QWebEngineSettings::WebGLEnabled);
    if (cs.web_security == STATE_DISABLED)
        qWarning() << "engine: disabling web security refused";
    if (!cs.standard_font_family.empty())
        s->setFontFamily(QWebEngineSettings::StandardFont, QString::fromStdString(cs.standard_font_family.ToString()));
    if (cs.default_font_size > 0)
        s->setFontSize(QWebEngineSettings::DefaultFontSize, cs.default_font_size);
    if (!cs.default_encoding.empty())
        s->setDefaultTextEncoding(QString::fromStdString(cs.default_encoding.ToString()));
    // The load-error report reads the engine's own error page.
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    // The top byte is the alpha: 0xFFFFFFFF gives 255 and is set, while 0x00FFFFFF gives 0 and
    // counts as no colour chosen, so the page keeps its default background.
    if (cs.background_color >> 24)
        m_page->setBackgroundColor(QColor::fromRgba(cs.background_color));
}

// Takes the size and scale from the host and fits the hidden view to them. Without a handler, or
// with an empty rectangle, the size is 800 by 600 and the scale 1. To be called again whenever the
// host's size or screen changes, since nothing here watches for it.
void BrowserEngine::updateGeometry()
{
    if (!m_windowless || !m_view)
        return;
    CefRect rect(0, 0, 800, 600);
    float scale = 1.0f;
    if (CefRefPtr<CefRenderHandler> handler = renderHandler()) {
        CefRect viewRect;
        handler->GetViewRect(m_browser, viewRect);
        if (!viewRect.IsEmpty())
            rect = viewRect;
        CefScreenInfo info;
        if (handler->GetScreenInfo(m_browser, info) && info.device_scale_factor > 0)
            scale = info.device_scale_factor;
    }
    // Stored before applyZoom() is called below, which computes the page zoom from it.
    m_deviceScale = scale;
    // The size in the host's pixels, and the exact size of each frame paintView() delivers.
    m_viewSize = QSize(rect.width, rect.height);
    const qreal ratio = hiddenRatio();
    // Rounded up so that the view covers the last pixel: a width of 801 at a ratio of 2 gives 401
    // logical pixels, which grab as 802, and paintView() cuts the frame back to 801.
    m_view->resize(qCeil(rect.width / ratio), qCeil(rect.height / ratio));
    applyZoom();
    syncPosition();
    // The last frame may have another size or scale, so the next one is sent whole instead of
    // being compared with it.
    m_fullFrame = true;
}

void BrowserEngine::applyZoom()
{
    if (!m_page)
        return;
    // View pixels are device pixels: a page laid out in CSS pixels at the screen's scale fills them.
    const double base = m_windowless ? m_deviceScale / hiddenRatio() : 1.0;
    // Each zoom level is a factor of 1.2, and Qt accepts factors from 0.25 to 5. With a scale of
    // 1.5, a ratio of 1 and level 1 the result is 1.5 * 1.2 = 1.8; level -10 at scale 1 would be
    // about 0.16 and is held at 0.25.
    m_page->setZoomFactor(qBound(0.25, base * std::pow(1.2, m_zoomLevel), 5.0));
}

// The level is kept as given, even when the factor is held at a limit, so that updateGeometry()
// can work the zoom out afresh when the scale changes.
void BrowserEngine::setZoomLevel(double level)
{
    m_zoomLevel = level;
    applyZoom();
}

void BrowserEngine::syncPosition()
{
    // The page places its own pop-ups (select lists) from the view's screen position.
    CefRefPtr<CefRenderHandler> handler = renderHandler();
    int x = 0, y = 0;
    if (!handler || !m_view || !handler->GetScreenPoint(m_browser, 0, 0, x, y))
        return;
    // Runs on each visible frame tick, so the view is moved only when the host's position has
    // really changed.
    if (QPoint(x, y) != m_lastScreenPos) {
        m_lastScreenPos = QPoint(x, y);
        m_view->move(x, y);
    }
}

// While hidden, the ticks return before painting and the dirty flags stay set. On showing, a full
// frame is forced: if the page had not changed meanwhile, the comparison would find nothing and
// the host would get no paint at all.
void BrowserEngine::setHidden(bool hidden)
{
    m_hidden = hidden;
    if (!hidden)
        m_fullFrame = true;
}

// Only marks the work; the pixels go out on the next tick. The pop-up needs no full-frame flag
// because paintPopup() sends its whole image each time.
void BrowserEngine::invalidate(cef_paint_element_type_t type)
{
    if (type == PET_VIEW)
        m_fullFrame = true;
    else
        m_popupDirty = true;
}

void BrowserEngine::setFrameRate(int frameRate)
{
    // The rate is held between 1 and 60 and the division drops the fraction: 30 gives 33 ms, 60
    // gives 16 ms, and 0 is treated as 1 and gives 1000 ms.
    m_frameTimer.setInterval(qMax(1, 1000 / qBound(1, frameRate, 60)));
}

// Paint events only set flags, so however many arrive between two ticks, they cost one grab. The
// position is brought up to date first, and the view goes out before the pop-up that lies over it.
void BrowserEngine::onFrameTick()
{
    if (!m_view || m_hidden)
        return;
    syncPosition();
    if (m_viewDirty || m_fullFrame)
        paintView();
    if (m_popupDirty && m_popup)
        paintPopup();
}

void BrowserEngine::paintView()
{
    CefRefPtr<CefRenderHandler> handler = renderHandler();
    if (!handler)
        return;
    // Cleared before the grab, so that a paint event arriving while it runs marks the view for the
    // next tick instead of being lost.
    m_viewDirty = false;
    // On a little-endian machine this format lies in memory as blue, green, red, alpha, the byte
    // order OnPaint expects.
    QImage frame = m_view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // With a ratio of 2 left on the image, the painter below would draw it at half its size; at
    // 1.0 its pixels are copied one to one.
    frame.setDevicePixelRatio(1.0);
    // Rounding in updateGeometry(), or a resize that has not come through yet, can leave the grab
    // a little off. The host is given exactly the size it asked for: what is too large is cut at
    // the right and bottom, what is missing stays white.
    if (frame.size() != m_viewSize) {
        QImage fitted(m_viewSize, QImage::Format_ARGB32);
        fitted.fill(Qt::white);
        QPainter painter(&fitted);
        painter.drawImage(0, 0, frame);
        painter.end();
        frame = fitted;
    }
    // The comparison is between frames of equal size: m_viewSize changes only in updateGeometry(),
    // which also asks for a full frame.
    const QVector<QRect> changed = m_fullFrame ? QVector<QRect>{frame.rect()} : changedRects(m_lastFrame, frame);
    m_fullFrame = false;
    // A repaint that left every pixel as it was is not reported to the host.
    if (changed.isEmpty())
        return;
    m_lastFrame = frame;
    CefRenderHandler::RectList dirty;
    for (const QRect &r : changed)
        dirty.emplace_back(r.x(), r.y(), r.width(), r.height());
    // m_lastFrame now shares these pixels; constBits() reads them without the deep copy that
    // bits() would make.
    handler->OnPaint(m_browser, PET_VIEW, dirty, frame.constBits(), frame.width(), frame.height());
}

// The pop-up is sent whole each time, with no comparison to an earlier image. Its dirty rectangle
// starts at (0, 0) because it is relative to the pop-up, whose place in the view the host knows
// from OnPopupSize.
void BrowserEngine::paintPopup()
{
    m_popupDirty = false;
    CefRefPtr<CefRenderHandler> handler = renderHandler();
    if (!handler || !m_popup || m_popupRect.IsEmpty())
        return;
    QImage image = m_popup->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const CefRenderHandler::RectList dirty{CefRect(0, 0, image.width(), image.height())};
    handler->OnPaint(m_browser, PET_POPUP, dirty, image.constBits(), image.width(), image.height());
}

// Called from the Show event. The host hears that there is a pop-up first and its rectangle
// second, and the pixels follow on the next tick.
void BrowserEngine::popupShown(QWidget *popup)
{
    // Before the window reaches the screen: the list is painted into the owner's pixels instead.
    popup->setAttribute(Qt::WA_DontShowOnScreen);
    popup->setAttribute(Qt::WA_QuitOnClose, false);
    m_popup = popup;
    // From here on the pop-up's paints, moves, resizes and its hiding arrive in eventFilter() as
    // well.
    watchWidget(popup);
    if (CefRefPtr<CefRenderHandler> handler = renderHandler())
        handler->OnPopupShow(m_browser, true);
    popupGeometryChanged();
}

void BrowserEngine::popupGeometryChanged()
{
    if (!m_popup || !m_view)
        return;
    const qreal ratio = hiddenRatio();
    const QPoint origin = m_view->mapToGlobal(QPoint(0, 0));
    const QRect g = m_popup->geometry();
    // Turns the pop-up's screen geometry into view pixels. With the view at (100, 100), the list
    // at (120, 150) sized 200 by 80 and a ratio of 2, the rectangle is (40, 100) sized 400 by 160.
    // inputTarget() tests against the same rectangle.
    m_popupRect = CefRect(qRound((g.x() - origin.x()) * ratio), qRound((g.y() - origin.y()) * ratio),
                          qRound(g.width() * ratio), qRound(g.height() * ratio));
    if (CefRefPtr<CefRenderHandler> handler = renderHandler())
        handler->OnPopupSize(m_browser, m_popupRect);
    m_popupDirty = true;
}

void BrowserEngine::popupHidden()
{
    // Forgotten before the host is told, so input the host sends from within OnPopupShow already
    // goes to the view.
    m_popup = nullptr;
    m_popupRect = CefRect();
    if (CefRefPtr<CefRenderHandler> handler = renderHandler())
        handler->OnPopupShow(m_browser, false);
}

// Watches the view, its child widgets and the open pop-up. Events are observed and passed on; only
// the closing of a browser's own window is held back by returning true. Once shutdown() has
// cleared m_view nothing is handled.
bool BrowserEngine::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || !m_view)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    // The engine may create or replace its inner widget at any time, and each new one has to be
    // watched as well. The child may still be under construction here, so only its QObject side is
    // used.
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watchWidget(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::Show:
        // Only windows of the Popup type are drawn into the host's pixels; other top-level windows
        // are left as they are.
        if (m_windowless && widget != m_view && widget->isWindow() && widget->windowType() == Qt::Popup)
            popupShown(widget);
        break;
    case QEvent::Hide:
        if (widget == m_popup)
            popupHidden();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (widget == m_popup)
            popupGeometryChanged();
        break;
    case QEvent::Paint:
        if (widget == m_popup)
            m_popupDirty = true;
        else
            m_viewDirty = true;
        break;
    case QEvent::CursorChange:
        // The page's cursor is set on the widget inside the view, so changes on the view itself or
        // on the pop-up are not reported.
        if (widget != m_popup && widget != m_view) {
            if (CefRefPtr<CefRenderHandler> handler = renderHandler())
                handler->OnCursorChange(m_browser, nullptr, cursorTypeForShape(widget->cursor().shape()),
                                        CefCursorInfo());
        }
        break;
    case QEvent::Close:
        if (widget == m_view && !m_windowless) {
            // The user closes a pop-up's window: the browser closes the way a page would ask.
            event->ignore();
            m_browser->CloseBrowser(false);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void BrowserEngine::load(const QString &url)
{
    // An address kept from an earlier loadString() must not be reported for the page loaded now.
    m_stringUrl.clear();
    if (m_page)
        m_page->load(QUrl(url));
}

void BrowserEngine::loadString(const QString &html, const QString &url)
{
    if (!m_page)
        return;
    // Qt turns the text into a percent-encoded data: address with a limit of 2 MB. The size here
    // counts characters before that encoding, so a shorter text can exceed the limit too. The load
    // is tried in either case.
    if (html.size() > 2 * 1024 * 1024)
        qWarning() << "engine: an HTML text above 2 MB may not load";
    // Set before setHtml(), because the navigation it starts goes through acceptNavigation(),
    // which keeps this address for a data: page.
    m_stringUrl = url;
    m_page->setHtml(html, QUrl(url));
}

void BrowserEngine::executeJavaScript(const QString &code)
{
    // Runs in the page's own world, where the code sees the page's variables. The call returns
    // before the code has run, and its result is dropped.
    if (m_page)
        m_page->runJavaScript(code, QWebEngineScript::MainWorld);
}

QString BrowserEngine::url() const
{
    if (!m_page)
        return QString();
    // A text shown with LoadString keeps the address it was given; the engine may report its data: form.
    const QUrl current = m_page->url();
    if (!m_stringUrl.isEmpty() && current.scheme() == QLatin1String("data"))
        return m_stringUrl;
    return current.toString(QUrl::FullyEncoded);
}

// Arguments travel as one compact JSON string. Emitting the signal is the whole sending: the web
// channel passes it to the scripts connected to it, and nothing here reports whether one was
// listening.
void BrowserEngine::sendToRenderer(CefRefPtr<CefProcessMessage> message)
{
    const QString args = QString::fromUtf8(QJsonDocument(jsonFromList(message->GetArgumentList())).toJson(QJsonDocument::Compact));
    emit m_bridge->messageToRenderer(QString::fromStdString(message->GetName().ToString()), args);
}

// Every message from the renderer scripts arrives here. Two internal names are turned into load
// reports and go no further; other messages are rebuilt as a CefProcessMessage for the client.
// Text that is not a JSON array gives an empty list, whose missing elements read as an empty
// string or false.
void BrowserEngine::onRendererMessage(const QString &url, const QString &name, const QString &argsJson, bool mainFrame)
{
    const QJsonArray args = QJsonDocument::fromJson(argsJson.toUtf8()).array();
    if (name == QLatin1String("__tavora.loadError")) {
        // Only the engine's own error page sends it (its address cannot belong to a web page).
        if (!mainFrame || !url.startsWith(QLatin1String("chrome-error://")))
            return;
        const int code = netErrorCode(args.at(0).toString());
        if (code == 0)
            return; // a name the engine's page does not use
        // The page of an error status reads "HTTP ERROR 404": it is reported by the code's own name.
        const QString errorName = code == ERR_HTTP_RESPONSE_CODE_FAILURE ? QStringLiteral("ERR_HTTP_RESPONSE_CODE_FAILURE")
                                                                         : args.at(0).toString();
        // The second argument is the address that failed; when it is empty the address of the page
        // is reported instead.
        const QString failedUrl = args.at(1).toString();
        // An error page counts as a document too. onLoadFinished() sets this only for a load that
        // succeeded.
        m_browser->setHasDocument(true);
        if (CefRefPtr<CefLoadHandler> load = m_browser->client() ? m_browser->client()->GetLoadHandler() : nullptr)
            load->OnLoadError(m_browser, m_browser->GetMainFrame(), cef_errorcode_t(code), errorName.toStdString(),
                              (failedUrl.isEmpty() ? this->url() : failedUrl).toStdString());
        return;
    }
    if (name == QLatin1String("__tavora.documentStarted")) {
        // Frames inside the page start documents of their own, but OnLoadStart is reported for the
        // main frame only.
        if (!mainFrame)
            return;
        if (CefRefPtr<CefLoadHandler> load = m_browser->client() ? m_browser->client()->GetLoadHandler() : nullptr)
            load->OnLoadStart(m_browser, m_browser->GetMainFrame(), TT_EXPLICIT);
        return;
    }
    // Noted here and still passed on below: the client gets this message like any other.
    if (name == QLatin1String("ClientRenderer.FocusedNodeChanged") && mainFrame)
        m_focusOnEditable = args.at(0).toBool();
    CefRefPtr<CefClient> client = m_browser->client();
    if (!client)
        return;
    // The message comes with an argument list of its own, so the values are copied into that list
    // one by one instead of putting a new list in its place.
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name.toStdString());
    CefRefPtr<CefListValue> list = listFromJson(args);
    CefRefPtr<CefListValue> target = message->GetArgumentList();
    // Makes room first, so each index set in the loop exists.
    target->SetSize(list->GetSize());
    for (size_t i = 0; i < list->GetSize(); ++i) {
        switch (list->GetType(i)) {
        case VTYPE_BOOL: target->SetBool(i, list->GetBool(i)); break;
        case VTYPE_INT: target->SetInt(i, list->GetInt(i)); break;
        case VTYPE_DOUBLE: target->SetDouble(i, list->GetDouble(i)); break;
        case VTYPE_STRING: target->SetString(i, list->GetString(i)); break;
        case VTYPE_LIST: target->SetList(i, list->GetList(i)); break;
        // A value of a type not listed, such as a dictionary, becomes null, which keeps the later
        // arguments at their positions.
        default: target->SetNull(i); break;
        }
    }
    // A frame object made for this message alone, carrying the address the script sent with it.
    CefRefPtr<CefFrame> sender = new FrameImpl(m_browser, mainFrame, url);
    client->OnProcessMessageReceived(m_browser, sender, PID_RENDERER, message);
}

void BrowserEngine::onLoadStarted()
{
    // Changed before the host is called, so that code run from the handler finds the new state.
    m_loading = true;
    // OnLoadStart follows once the new document is there (the renderer's "__tavora.documentStarted").
    if (CefRefPtr<CefLoadHandler> load = m_browser->client() ? m_browser->client()->GetLoadHandler() : nullptr)
        load->OnLoadingStateChange(m_browser, true, m_browser->CanGoBack(), m_browser->CanGoForward());
}

// A good load is reported as OnLoadEnd first and the end of loading second. A failed one gives
// only the state change here; its error arrives later, through the error page's message or the
// check below.
void BrowserEngine::onLoadFinished(bool ok)
{
    m_loading = false;
    if (ok)
        m_browser->setHasDocument(true);
    if (CefRefPtr<CefLoadHandler> load = m_browser->client() ? m_browser->client()->GetLoadHandler() : nullptr) {
        if (ok)
            load->OnLoadEnd(m_browser, m_browser->GetMainFrame(), 0); // the engine does not give the status
        load->OnLoadingStateChange(m_browser, false, m_browser->CanGoBack(), m_browser->CanGoForward());
    }
    checkFinishedDocument(ok);
}

// For a 404 with a page of its own, ok is false, the document is unmarked and its load event has
// run: the script returns 'loaded' and the error is reported. For a load stopped early
// loadEventStart is 0, and for a stop on a finished document the mark is already set; both give an
// empty string and no report.
void BrowserEngine::checkFinishedDocument(bool ok)
{
    // The engine calls a load failed both when the server answered with an error status (400 or above)
    // and when a load was stopped; only the first leaves a new document whose load event has run. Every
    // finished load marks its document, so that a later stop on it is not taken for a new one.
    static const QString script = QStringLiteral(
        "(function () {"
        "  var r = window.__tavoraRenderer;"
        "  if (!r) return '';"
        "  var first = !r.loadEnded;"
        "  r.loadEnded = true;"
        "  if (location.protocol === 'chrome-error:') return 'error';"
        "  var timing = performance.getEntriesByType('navigation')[0];"
        "  return first && timing && timing.loadEventStart > 0 ? 'loaded' : '';"
        "})()");
    if (!m_page)
        return;
    // The script's answer comes later, when this object may be gone; the guarded pointer turns
    // null in that case.
    QPointer<BrowserEngine> self(this);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, ok](const QVariant &state) {
        // After a successful load the script has done its work by setting the mark, and its answer
        // is not needed.
        if (!self || ok || state.toString() != QLatin1String("loaded"))
            return;
        // The engine's page of an error status without a body comes through the error-page report.
        CefRefPtr<CefLoadHandler> load = self->m_browser->client() ? self->m_browser->client()->GetLoadHandler() : nullptr;
        if (load)
            load->OnLoadError(self->m_browser, self->m_browser->GetMainFrame(), ERR_HTTP_RESPONSE_CODE_FAILURE,
                              "ERR_HTTP_RESPONSE_CODE_FAILURE", self->url().toStdString());
    });
}

// Decides whether a navigation goes ahead; true lets it. Without a request handler everything is
// let through.
bool BrowserEngine::acceptNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame)
{
    // A blank page asked for before a text (as a failed load's page is shown) leaves the text's address.
    if (isMainFrame && url.scheme() != QLatin1String("data") && url != QUrl(QStringLiteral("about:blank")))
        m_stringUrl.clear();
    CefRefPtr<CefRequestHandler> handler = m_browser->client() ? m_browser->client()->GetRequestHandler() : nullptr;
    if (!handler)
        return true;
    const QString address = url.toString(QUrl::FullyEncoded);
    // A sub-frame is described by a new object holding the address it is about to load, not the
    // one it shows now.
    CefRefPtr<CefFrame> frame = isMainFrame ? m_browser->GetMainFrame() : new FrameImpl(m_browser, false, address);
    CefRefPtr<CefRequest> request = CefRequest::Create();
    request->SetURL(address.toStdString());
    if (type == QWebEnginePage::NavigationTypeFormSubmitted)
        request->SetMethod("POST");
    // Qt tells only the kind of navigation, so a followed link or a submitted form is taken as the
    // user's doing and all other kinds are not.
    const bool userGesture = type == QWebEnginePage::NavigationTypeLinkClicked ||
                             type == QWebEnginePage::NavigationTypeFormSubmitted;
    // OnBeforeBrowse returns true to cancel, the reverse of what this method returns.
    return !handler->OnBeforeBrowse(m_browser, frame, request, userGesture, false);
}

// Qt loads the new window's content into the page returned here; a null page refuses the window.
QWebEnginePage *BrowserEngine::createWindow(QWebEnginePage::WebWindowType type)
{
    return m_browser->openPopup(type);
}

// Accepts only if the handler returned true and also called Continue(true) before returning. With
// no handler the certificate is rejected.
bool BrowserEngine::certificateError(const QWebEngineCertificateError &error)
{
    CefRefPtr<CefRequestHandler> handler = m_browser->client() ? m_browser->client()->GetRequestHandler() : nullptr;
    if (!handler)
        return false;
    CefRefPtr<RequestCallback> callback = new RequestCallback;
    // Only an answer given during the call accepts the certificate.
    return handler->OnCertificateError(m_browser, cef_errorcode_t(error.error()), error.url().toString().toStdString(),
                                       new SSLInfo(error.certificateChain()), callback) &&
           callback->allowed;
}

bool BrowserEngine::consoleMessage(int level, const QString &message, int line, const QString &source)
{
    CefRefPtr<CefDisplayHandler> display = m_browser->client() ? m_browser->client()->GetDisplayHandler() : nullptr;
    if (!display)
        return false;
    const cef_log_severity_t severity = level == QWebEnginePage::ErrorMessageLevel     ? LOGSEVERITY_ERROR
                                        : level == QWebEnginePage::WarningMessageLevel ? LOGSEVERITY_WARNING
                                                                                       : LOGSEVERITY_INFO;
    return display->OnConsoleMessage(m_browser, severity, message.toStdString(), source.toStdString(), line);
}

namespace {

// Answers the engine once, now or later; an answer never given leaves the request pending, as the engine does.
class MediaAccessCallback : public CefMediaAccessCallback
{
public:
    MediaAccessCallback(QWebEnginePage *page, const QUrl &origin, QWebEnginePage::Feature feature, uint32 requested)
        : m_page(page), m_origin(origin), m_feature(feature), m_requested(requested)
    {
    }
    // A request is granted or refused as a whole, because Qt takes one answer per feature. If
    // audio and video were asked for and only audio is allowed, the answer is no. The last test
    // refuses a request without any known bit, which the mask comparison alone would let pass.
    void Continue(uint32 allowed) override { answer((allowed & m_requested) == m_requested && m_requested != 0); }
    void Cancel() override { answer(false); }

private:
    void answer(bool grant)
    {
        // A second answer is ignored, and so is one that comes after the page has gone.
        if (m_answered || !m_page)
            return;
        m_answered = true;
        m_page->setFeaturePermission(m_origin, m_feature,
                                     grant ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
    }
    // The handler may hold the callback for as long as it likes, so the page is guarded rather
    // than kept as a plain pointer.
    QPointer<QWebEnginePage> m_page;
    QUrl m_origin;
    QWebEnginePage::Feature m_feature;
    uint32 m_requested;
    bool m_answered = false;
    IMPLEMENT_REFCOUNTING(MediaAccessCallback);
};

} // namespace

// Maps the feature to permission bits and asks the handler. If there is none, or it returns false,
// the context's grantMediaStream option decides, and without a context the request is refused. A
// request for both microphone and camera sets both bits.
void BrowserEngine::onFeaturePermission(const QUrl &origin, QWebEnginePage::Feature feature)
{
    uint32 requested = CEF_MEDIA_PERMISSION_NONE;
    if (feature == QWebEnginePage::MediaAudioCapture || feature == QWebEnginePage::MediaAudioVideoCapture)
        requested |= CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
    if (feature == QWebEnginePage::MediaVideoCapture || feature == QWebEnginePage::MediaAudioVideoCapture)
        requested |= CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
    CefRefPtr<MediaAccessCallback> callback = new MediaAccessCallback(m_page, origin, feature, requested);
    if (requested == CEF_MEDIA_PERMISSION_NONE) {
        callback->Cancel(); // other features (location, notifications, screen capture) are not given
        return;
    }
    CefRefPtr<CefPermissionHandler> handler =
        m_browser->client() ? m_browser->client()->GetPermissionHandler() : nullptr;
    // True means the handler has taken over the callback and answers it now or later, so nothing
    // more may be decided here.
    if (handler && handler->OnRequestMediaAccessPermission(m_browser, m_browser->GetMainFrame(),
                                                           origin.toString().toStdString(), requested, callback))
        return;
    EngineContext *context = EngineContext::instance();
    if (context && context->options().grantMediaStream)
        callback->Continue(requested);
    else
        callback->Cancel();
}

void BrowserEngine::onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int)
{
    CefRefPtr<CefRequestHandler> handler = m_browser->client() ? m_browser->client()->GetRequestHandler() : nullptr;
    if (!handler)
        return;
    // Stays in place for a status that is neither a crash nor a kill.
    cef_termination_status_t s = TS_ABNORMAL_TERMINATION;
    if (status == QWebEnginePage::CrashedTerminationStatus)
        s = TS_PROCESS_CRASHED;
    else if (status == QWebEnginePage::KilledTerminationStatus)
        s = TS_PROCESS_WAS_KILLED;
    handler->OnRenderProcessTerminated(m_browser, s);
}

// Collects what lies under the pointer, builds a default menu as a model, lets the handler change
// it and then shows the result as a QMenu. The command chosen goes to the handler first and to the
// page only if the handler leaves it.
void BrowserEngine::onContextMenu(const QPoint &pos)
{
    const QWebEngineContextMenuData &data = m_page->contextMenuData();
    const qreal ratio = hiddenRatio();
    CefRefPtr<ContextMenuParams> params = new ContextMenuParams;
    // Qt gives the position in logical pixels and the host counts in device pixels: at a ratio of
    // 1.5, x = 10 becomes 15.
    params->x = qRound(pos.x() * ratio);
    params->y = qRound(pos.y() * ratio);
    int flags = CM_TYPEFLAG_PAGE;
    if (data.linkUrl().isValid())
        flags |= CM_TYPEFLAG_LINK;
    if (data.mediaType() != QWebEngineContextMenuData::MediaTypeNone)
        flags |= CM_TYPEFLAG_MEDIA;
    if (!data.selectedText().isEmpty())
        flags |= CM_TYPEFLAG_SELECTION;
    if (data.isContentEditable())
        flags |= CM_TYPEFLAG_EDITABLE;
    params->typeFlags = flags;
    params->linkUrl = data.linkUrl().toString().toStdString();
    params->sourceUrl = data.mediaUrl().toString().toStdString();
    // Goes through url() rather than the menu data, so a page shown with loadString() reports the
    // address it was given.
    params->pageUrl = url().toStdString();
    params->selectionText = data.selectedText().toStdString();
    params->editable = data.isContentEditable();
    switch (data.mediaType()) {
    case QWebEngineContextMenuData::MediaTypeImage: params->mediaType = CM_MEDIATYPE_IMAGE; break;
    case QWebEngineContextMenuData::MediaTypeVideo: params->mediaType = CM_MEDIATYPE_VIDEO; break;
    case QWebEngineContextMenuData::MediaTypeAudio: params->mediaType = CM_MEDIATYPE_AUDIO; break;
    case QWebEngineContextMenuData::MediaTypeFile: params->mediaType = CM_MEDIATYPE_FILE; break;
    case QWebEngineContextMenuData::MediaTypePlugin: params->mediaType = CM_MEDIATYPE_PLUGIN; break;
    default: break;
    }

    CefRefPtr<CefMenuModel> model = CefMenuModel::CreateMenuModel(nullptr);
    // Editable comes first: selected text in an input field gets the full editing menu, and the
    // menu with Copy alone is for selections elsewhere.
    if (params->editable) {
        model->AddItem(MENU_ID_UNDO, "&Undo");
        model->AddItem(MENU_ID_REDO, "&Redo");
        model->AddSeparator();
        model->AddItem(MENU_ID_CUT, "Cu&t");
        model->AddItem(MENU_ID_COPY, "&Copy");
        model->AddItem(MENU_ID_PASTE, "&Paste");
        model->AddSeparator();
        model->AddItem(MENU_ID_SELECT_ALL, "Select &All");
    } else if (flags & CM_TYPEFLAG_SELECTION) {
        model->AddItem(MENU_ID_COPY, "&Copy");
    } else {
        model->AddItem(MENU_ID_BACK, "&Back");
        model->AddItem(MENU_ID_FORWARD, "&Forward");
        model->AddSeparator();
        model->AddItem(MENU_ID_RELOAD, "Re&load");
        // These calls go by position, not by command: Back and Forward have to remain the first
        // two items.
        model->SetEnabledAt(0, m_browser->CanGoBack());
        model->SetEnabledAt(1, m_browser->CanGoForward());
    }

    CefRefPtr<CefContextMenuHandler> handler =
        m_browser->client() ? m_browser->client()->GetContextMenuHandler() : nullptr;
    CefRefPtr<CefFrame> frame = m_browser->GetMainFrame();
    if (handler)
        handler->OnBeforeContextMenu(m_browser, frame, params, model);
    // A handler suppresses the menu by clearing the model. OnContextMenuDismissed is not called in
    // that case.
    if (model->GetCount() == 0)
        return;

    // Has no parent, so it is outside the widgets eventFilter() watches: it opens as a real window
    // instead of being drawn into the host's pixels. It deletes itself when closed.
    auto *menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < model->GetCount(); ++i) {
        if (model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromStdString(model->GetLabelAt(i).ToString()));
        action->setEnabled(model->IsEnabledAt(i));
        // The command id travels with the action; the triggered lambda reads it back from there.
        action->setData(model->GetCommandIdAt(i));
    }
    // popup() returns at once, so the choice comes after this method has ended. The lambdas hold
    // references to the browser, handler, frame and parameters to keep them alive until then.
    CefRefPtr<BrowserImpl> browser(m_browser);
    connect(menu, &QMenu::triggered, this, [this, browser, handler, frame, params](QAction *action) {
        const int command = action->data().toInt();
        // True means the handler has dealt with the command, which lets it replace built-in ones
        // as well as serve its own.
        if (handler && handler->OnContextMenuCommand(browser, frame, params, command, EVENTFLAG_NONE))
            return;
        static const QHash<int, QWebEnginePage::WebAction> actions = {
            {MENU_ID_BACK, QWebEnginePage::Back},          {MENU_ID_FORWARD, QWebEnginePage::Forward},
            {MENU_ID_RELOAD, QWebEnginePage::Reload},      {MENU_ID_RELOAD_NOCACHE, QWebEnginePage::ReloadAndBypassCache},
            {MENU_ID_STOPLOAD, QWebEnginePage::Stop},      {MENU_ID_UNDO, QWebEnginePage::Undo},
            {MENU_ID_REDO, QWebEnginePage::Redo},          {MENU_ID_CUT, QWebEnginePage::Cut},
            {MENU_ID_COPY, QWebEnginePage::Copy},          {MENU_ID_PASTE, QWebEnginePage::Paste},
            {MENU_ID_SELECT_ALL, QWebEnginePage::SelectAll}, {MENU_ID_VIEW_SOURCE, QWebEnginePage::ViewSource},
        };
        // The browser may have been shut down while the menu was open, which leaves m_page null. A
        // command that is not in the table does nothing.
        if (m_page && actions.contains(command))
            m_page->triggerAction(actions.value(command));
    });
    connect(menu, &QMenu::aboutToHide, this, [browser, handler, frame] {
        if (handler)
            handler->OnContextMenuDismissed(browser, frame);
    });
    int sx = 0, sy = 0;
    CefRefPtr<CefRenderHandler> render = renderHandler();
    // For a windowless browser only the host knows where its widget is on the screen. If it gives
    // no answer, or the browser has its own window, the view's position is used.
    const QPoint global = render && render->GetScreenPoint(m_browser, params->x, params->y, sx, sy)
                              ? QPoint(sx, sy)
                              : m_view->mapToGlobal(pos);
    menu->popup(global);
}

// Finds the widget under a point given in view pixels and converts the point to that widget's
// logical coordinates. With the pop-up at (40, 100) sized 400 by 160 and a ratio of 2, the point
// (50, 110) becomes (5, 5) in the pop-up; x = 440 is just outside and goes to the view.
QWidget *BrowserEngine::inputTarget(int x, int y, QPointF *local) const
{
    if (!m_view)
        return nullptr;
    const qreal ratio = hiddenRatio();
    if (m_popup && m_popup->isVisible() && x >= m_popupRect.x && y >= m_popupRect.y &&
        x < m_popupRect.x + m_popupRect.width && y < m_popupRect.y + m_popupRect.height) {
        *local = QPointF((x - m_popupRect.x) / ratio, (y - m_popupRect.y) / ratio);
        return m_popup;
    }
    *local = QPointF(x / ratio, y / ratio);
    // The focus proxy is the engine's inner widget, which handles the input; the view itself
    // serves only when there is none.
    return m_view->focusProxy() ? m_view->focusProxy() : m_view.data();
}

ulong BrowserEngine::nextTimestamp(ulong atLeast)
{
    // Event times follow the monotonic clock Qt's own events use, never going back.
    const ulong now = ulong(m_clock.msecsSinceReference() + m_clock.elapsed());
    // Each stamp is at least one above the last, so two events in the same millisecond still
    // differ: with the last at 5000 and the clock at 4990 the result is 5001. After a stamp was
    // pushed forward, later ones count up by one until the clock catches up.
    m_lastTimestamp = qMax(qMax(m_lastTimestamp + 1, atLeast), now);
    return m_lastTimestamp;
}

void BrowserEngine::sendMouseClick(const CefMouseEvent &event, cef_mouse_button_type_t type, bool mouseUp,
                                   int clickCount)
{
    // A key press still waiting for its character happened before this click and has to reach the
    // page first.
    flushPendingKey();
    QPointF local;
    QWidget *target = inputTarget(event.x, event.y, &local);
    if (!target)
        return;
    const Qt::MouseButton button = mouseButton(type);
    Qt::MouseButtons buttons = mouseButtons(event.modifiers);
    ulong timestamp;
    // Qt's button state describes the moment after the event: a released button is taken out and a
    // pressed one is included, whatever the host's flags say.
    if (mouseUp) {
        buttons &= ~button;
        timestamp = nextTimestamp();
    } else {
        buttons |= button;
        // The page counts a press on from the last one only within the double-click interval; a first
        // click is moved past it so the count the host was given is the count the page sees.
        timestamp = clickCount > 1
                        ? nextTimestamp()
                        : nextTimestamp(m_lastPressTimestamp +
                                        ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1);
        // The next first click is measured from here: with a press at 1000, an interval of 400 ms
        // and a new single click at 1200, that click is stamped 1401 and the page starts counting
        // again at one.
        m_lastPressTimestamp = timestamp;
    }
    QMouseEvent e(mouseUp ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress, local, globalOf(target, local),
                  button, buttons, keyboardModifiers(event.modifiers));
    e.setTimestamp(timestamp);
    QCoreApplication::sendEvent(target, &e);
}

void BrowserEngine::sendMouseMove(const CefMouseEvent &event, bool mouseLeave)
{
    QPointF local;
    QWidget *target = inputTarget(event.x, event.y, &local);
    if (!target)
        return;
    // A leave event carries no position; the coordinates serve only to choose between the pop-up
    // and the view.
    if (mouseLeave) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(target, &leave);
        return;
    }
    // A move is caused by no button, so the button is NoButton, while the buttons held down, as in
    // a drag, are in the state.
    QMouseEvent e(QEvent::MouseMove, local, globalOf(target, local), Qt::NoButton, mouseButtons(event.modifiers),
                  keyboardModifiers(event.modifiers));
    e.setTimestamp(nextTimestamp());
    QCoreApplication::sendEvent(target, &e);
}

void BrowserEngine::sendMouseWheel(const CefMouseEvent &event, int deltaX, int deltaY)
{
    QPointF local;
    QWidget *target = inputTarget(event.x, event.y, &local);
    if (!target)
        return;
    // The deltas go in as angle, not as pixels: both sides count 120 for one notch of a wheel. The
    // pixel delta stays empty.
    QWheelEvent e(local, globalOf(target, local), QPoint(), QPoint(deltaX, deltaY), mouseButtons(event.modifiers),
                  keyboardModifiers(event.modifiers), Qt::NoScrollPhase, false);
    e.setTimestamp(nextTimestamp());
    QCoreApplication::sendEvent(target, &e);
}

// Sends the event straight to the engine's widget, so the page gains or loses its caret while Qt's
// own focus widget stays as it was.
void BrowserEngine::sendFocus(bool focus)
{
    if (!m_view)
        return;
    QWidget *target = m_view->focusProxy() ? m_view->focusProxy() : m_view.data();
    QFocusEvent e(focus ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(target, &e);
}

// A press of A followed by the character "a" becomes one KeyPress with both key and text. An arrow
// key has no character, so its press goes out without text. A character that comes alone is sent
// with key 0.
void BrowserEngine::sendKey(const CefKeyEvent &event)
{
    switch (event.type) {
    case KEYEVENT_RAWKEYDOWN:
    case KEYEVENT_KEYDOWN:
        // Qt carries a key press and the text it types in one event: hold the press for its character.
        flushPendingKey();
        m_pendingKeyDown = event;
        // Fires once control is back in the event loop, for presses no character follows. If the
        // character came in the meantime, there is nothing pending and the call does nothing.
        QTimer::singleShot(0, this, &BrowserEngine::flushPendingKey);
        break;
    case KEYEVENT_CHAR: {
        int key = 0;
        uint32 flags = event.modifiers;
        if (m_pendingKeyDown) {
            key = qtKeyForWindowsKeyCode(m_pendingKeyDown->windows_key_code);
            // The modifiers of the press are used, not those of the character, as they belong to
            // the key that is reported.
            flags = m_pendingKeyDown->modifiers;
            m_pendingKeyDown.reset();
        }
        QKeyEvent e(QEvent::KeyPress, key, keyboardModifiers(flags), characterText(event));
        if (QWidget *target = keyTarget())
            QCoreApplication::sendEvent(target, &e);
        break;
    }
    case KEYEVENT_KEYUP:
        // Keeps the order of press before release when both arrive in the same turn of the event
        // loop.
        flushPendingKey();
        deliverKey(event);
        break;
    }
}

// An open pop-up takes the keys, so arrows and Enter work the list rather than the page beneath
// it.
QWidget *BrowserEngine::keyTarget() const
{
    if (m_popup && m_popup->isVisible())
        return m_popup;
    if (!m_view)
        return nullptr;
    return m_view->focusProxy() ? m_view->focusProxy() : m_view.data();
}

// Sends a press or a release without text; typed text goes only through the character branch of
// sendKey().
void BrowserEngine::deliverKey(const CefKeyEvent &event)
{
    QWidget *target = keyTarget();
    if (!target)
        return;
    QKeyEvent e(event.type == KEYEVENT_KEYUP ? QEvent::KeyRelease : QEvent::KeyPress,
                qtKeyForWindowsKeyCode(event.windows_key_code), keyboardModifiers(event.modifiers));
    QCoreApplication::sendEvent(target, &e);
}

void BrowserEngine::flushPendingKey()
{
    if (!m_pendingKeyDown)
        return;
    const CefKeyEvent event = *m_pendingKeyDown;
    // Cleared before delivery: handling the event may lead back into this method, which must not
    // send the same press twice.
    m_pendingKeyDown.reset();
    deliverKey(event);
}

void BrowserEngine::imeCommit(const QString &text, const CefRange &, int)
{
    if (!m_view)
        return;
    // Replacement ranges are page positions the engine does not take: the text is inserted at the caret.
    QWidget *target = m_view->focusProxy() ? m_view->focusProxy() : m_view.data();
    QInputMethodEvent e;
    // The pre-edit text of this event is empty, so a composition in progress ends and the
    // committed text takes its place.
    e.setCommitString(text);
    QCoreApplication::sendEvent(target, &e);
}

void BrowserEngine::imeCancel()
{
    if (!m_view)
        return;
    QWidget *target = m_view->focusProxy() ? m_view->focusProxy() : m_view.data();
    // An event with neither pre-edit nor commit text removes the composition and inserts nothing.
    QInputMethodEvent e;
    QCoreApplication::sendEvent(target, &e);
}

} // namespace cefimpl
