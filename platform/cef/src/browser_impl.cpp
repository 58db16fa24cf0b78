// Browser life cycle (creation, pop-ups, closing) and host operations passed on to the engine.
#include "browser_impl.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QWebEngineHistory>
#include <cmath>

#include "browser_engine.h"
#include "context.h"
#include "frame_impl.h"

namespace cefimpl {

// Takes a browser from creation to close and passes host calls on to its BrowserEngine. create()
// makes the engine, announces the browser and loads the address; openPopup() builds a second
// browser for a window the page asks for; CloseBrowser() leads to finishClose(), which tears the
// engine down and drops the references. m_engine is null before create() and after finishClose(),
// so the methods that use it test it first. m_closing and m_closed make the teardown run once,
// whichever path starts it.
BrowserImpl::BrowserImpl(int id, const CefWindowInfo &windowInfo, CefRefPtr<CefClient> client,
                         const CefBrowserSettings &settings, CefRefPtr<BrowserImpl> opener)
    : m_id(id),
      m_windowless(windowInfo.windowless_rendering_enabled != 0),
      m_parentWindow(windowInfo.parent_window),
      m_client(client),
      m_settings(settings),
      m_opener(opener),
      m_frameRate(settings.windowless_frame_rate > 0 ? qBound(1, settings.windowless_frame_rate, 60) : 30)
{
}

BrowserImpl::~BrowserImpl()
{
    // finishClose() has already cleared the pointer for a browser that was closed, so this deletes
    // an engine only when the last reference goes without a close.
    delete m_engine;
}

void BrowserImpl::create(const QString &url)
{
    // create() is usually queued, so the browser may have been closed before it runs. A second
    // call must not replace a live engine.
    if (m_closing || m_engine)
        return;
    // The engine exists before OnAfterCreated so that the client can use the browser inside the
    // callback, and the load comes last so that the client knows the browser before its page
    // starts loading.
    m_engine = new BrowserEngine(this);
    if (CefRefPtr<CefLifeSpanHandler> lifeSpan = m_client ? m_client->GetLifeSpanHandler() : nullptr)
        lifeSpan->OnAfterCreated(this);
    // The callback can end in finishClose(), for example through CefShutdown(), which clears
    // m_engine; hence the second test.
    if (m_engine && !url.isEmpty())
        m_engine->load(url);
}

void BrowserImpl::createAsPopup()
{
    // The empty address skips the load: Qt WebEngine itself navigates the page that openPopup()
    // returns.
    create(QString());
}

// Runs the client's pop-up decision and returns the new browser's page. Null refuses the window:
// when this browser is closing, when the handler cancels, or when the new browser has lost its
// engine again.
QWebEnginePage *BrowserImpl::openPopup(QWebEnginePage::WebWindowType type)
{
    EngineContext *context = EngineContext::instance();
    if (!context || m_closing)
        return nullptr;
    CefWindowInfo windowInfo; // a pop-up gets a window of its own unless the handler asks otherwise
    // The pop-up starts from this browser's client and settings, which the handler may change
    // before they are used.
    CefRefPtr<CefClient> client = m_client;
    CefBrowserSettings settings = m_settings;
    CefPopupFeatures features;
    bool noJavascriptAccess = false;
    cef_window_open_disposition_t disposition = WOD_NEW_POPUP;
    switch (type) {
    case QWebEnginePage::WebBrowserWindow: disposition = WOD_NEW_WINDOW; break;
    case QWebEnginePage::WebBrowserTab: disposition = WOD_NEW_FOREGROUND_TAB; break;
    case QWebEnginePage::WebBrowserBackgroundTab: disposition = WOD_NEW_BACKGROUND_TAB; break;
    case QWebEnginePage::WebDialog: disposition = WOD_NEW_POPUP; break;
    }
    if (CefRefPtr<CefLifeSpanHandler> lifeSpan = m_client ? m_client->GetLifeSpanHandler() : nullptr) {
        // Both strings are empty because only the window type is known here, so a handler cannot
        // decide by target address or frame name. A true answer cancels the pop-up.
        if (lifeSpan->OnBeforePopup(this, GetMainFrame(), CefString(), CefString(), disposition, true, features,
                                    windowInfo, client, settings, &noJavascriptAccess))
            return nullptr;
    }
    // The handler may have asked for windowless rendering that the context was not set up for.
    // CreateBrowser() fails in that case; here the pop-up becomes a windowed one instead.
    if (windowInfo.windowless_rendering_enabled && !context->windowlessRenderingEnabled())
        windowInfo.windowless_rendering_enabled = 0;
    // Passing this as the opener makes IsPopup() true and keeps the opener object alive until the
    // pop-up closes.
    CefRefPtr<BrowserImpl> popup = new BrowserImpl(context->nextBrowserId(), windowInfo, client, settings, this);
    context->registerBrowser(popup);
    // Called directly, not queued as in CreateBrowser(), because the page has to be returned from
    // this very call.
    popup->createAsPopup();
    return popup->engine() ? popup->engine()->page() : nullptr;
}

void BrowserImpl::CloseBrowser(bool forceClose)
{
    // A close is already under way. The unforced branch below leaves m_closing false, so a forced
    // call still gets through while the page is deciding.
    if (m_closing)
        return;
    if (!forceClose && m_engine) {
        // Let the page's unload handlers decide; it answers through windowCloseRequested.
        m_engine->requestClose();
        // The counted pointer keeps the browser alive until the timer fires. If the page agreed to
        // close after 1 second, the call at 3 seconds finds m_closing set and returns.
        CefRefPtr<BrowserImpl> self(this);
        QTimer::singleShot(3000, EngineContext::instance(), [self] { self->CloseBrowser(true); });
        return;
    }
    // Set before the work is queued, so that create(), openPopup() and further close calls are
    // turned away in the meantime.
    m_closing = true;
    CefRefPtr<BrowserImpl> self(this);
    // Queued so that the engine is not torn down underneath the caller, which may be one of the
    // client's callbacks.
    EngineContext::post([self] { self->finishClose(); });
}

void BrowserImpl::finishClose()
{
    // Tests m_closed and not m_closing, which CloseBrowser() has set by now.
    // EngineContext::shutdown() calls this method directly, so a queued call may arrive after the
    // work is done.
    if (m_closed)
        return;
    m_closing = true;
    m_closed = true;
    // Unregistering below may drop the last other reference; this one keeps the object valid to
    // the end of the method.
    CefRefPtr<BrowserImpl> self(this);
    CefRefPtr<CefLifeSpanHandler> lifeSpan = m_client ? m_client->GetLifeSpanHandler() : nullptr;
    // The close is completed whatever DoClose answers: the layer owns the browser's window.
    if (lifeSpan)
        lifeSpan->DoClose(self);
    if (m_engine) {
        m_engine->shutdown();
        // Deferred because code of the engine may still be on the call stack.
        m_engine->deleteLater();
        m_engine = nullptr;
    }
    // Comes after the engine is gone and before m_client is cleared: inside the callback
    // GetMainFrame() gives null and IsLoading() false, while GetClient() still works.
    if (lifeSpan)
        lifeSpan->OnBeforeClose(self);
    // Breaks the reference cycle that arises when the client holds this browser, and releases the
    // opener. IsPopup() answers false from here on.
    m_client = nullptr;
    m_opener = nullptr;
    if (EngineContext *context = EngineContext::instance())
        context->unregisterBrowser(this);
}

bool BrowserImpl::CanGoBack()
{
    return m_engine && m_engine->page()->history()->canGoBack();
}

bool BrowserImpl::CanGoForward()
{
    return m_engine && m_engine->page()->history()->canGoForward();
}

void BrowserImpl::GoBack()
{
    if (m_engine)
        m_engine->page()->triggerAction(QWebEnginePage::Back);
}

void BrowserImpl::GoForward()
{
    if (m_engine)
        m_engine->page()->triggerAction(QWebEnginePage::Forward);
}

bool BrowserImpl::IsLoading()
{
    return m_engine && m_engine->isLoading();
}

void BrowserImpl::Reload()
{
    if (m_engine)
        m_engine->page()->triggerAction(QWebEnginePage::Reload);
}

void BrowserImpl::StopLoad()
{
    if (m_engine)
        m_engine->page()->triggerAction(QWebEnginePage::Stop);
}

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that)
{
    return that && that->GetIdentifier() == m_id;
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame()
{
    if (!m_engine)
        return nullptr;
    // A new object for each call, so two results for the same browser differ as pointers.
    return new FrameImpl(this, true);
}

bool BrowserImpl::SendProcessMessage(CefProcessId targetProcess, CefRefPtr<CefProcessMessage> message)
{
    // Only messages to the renderer are accepted. A true result means that the message was handed
    // to the engine, not that the page has received it.
    if (targetProcess != PID_RENDERER || !message || !m_engine)
        return false;
    m_engine->sendToRenderer(message);
    return true;
}

void BrowserImpl::SetFocus(bool focus)
{
    if (m_engine)
        m_engine->sendFocus(focus);
}

CefWindowHandle BrowserImpl::GetWindowHandle()
{
    if (m_windowless || !m_engine)
        return kNullWindowHandle;
    return m_engine->windowHandle();
}

CefWindowHandle BrowserImpl::GetOpenerWindowHandle()
{
    // This is the window the opener was created under, not the opener's own window. A browser
    // without an opener gives the null handle.
    return m_opener ? m_opener->parentWindow() : kNullWindowHandle;
}

double BrowserImpl::GetZoomLevel()
{
    return m_engine ? m_engine->zoomLevel() : 0.0;
}

void BrowserImpl::SetZoomLevel(double zoomLevel)
{
    if (m_engine)
        m_engine->setZoomLevel(zoomLevel);
}

void BrowserImpl::WasResized()
{
    if (m_engine)
        m_engine->updateGeometry();
}

void BrowserImpl::WasHidden(bool hidden)
{
    if (m_engine)
        m_engine->setHidden(hidden);
}

void BrowserImpl::NotifyScreenInfoChanged()
{
    WasResized();
}

void BrowserImpl::Invalidate(PaintElementType type)
{
    if (m_engine)
        m_engine->invalidate(type);
}

void BrowserImpl::SendKeyEvent(const CefKeyEvent &event)
{
    if (!m_engine)
        return;
    // Works on a copy because the caller's event is const; the editable-field flag is overwritten
    // with what the engine knows, so a value set by the caller is ignored.
    CefKeyEvent e = event;
    e.focus_on_editable_field = m_engine->focusOnEditable() ? 1 : 0;
    if (CefRefPtr<CefKeyboardHandler> keyboard = m_client ? m_client->GetKeyboardHandler() : nullptr) {
        bool isShortcut = false;
        // A handler that returns true has consumed the key, and the page does not see it.
        if (keyboard->OnPreKeyEvent(this, e, nullptr, &isShortcut))
            return;
    }
    // The handler may have caused the browser to close, so the engine is tested again.
    if (m_engine)
        m_engine->sendKey(e);
}

void BrowserImpl::SendMouseClickEvent(const CefMouseEvent &event, MouseButtonType type, bool mouseUp, int clickCount)
{
    if (m_engine)
        m_engine->sendMouseClick(event, type, mouseUp, clickCount);
}

void BrowserImpl::SendMouseMoveEvent(const CefMouseEvent &event, bool mouseLeave)
{
    if (m_engine)
        m_engine->sendMouseMove(event, mouseLeave);
}

void BrowserImpl::SendMouseWheelEvent(const CefMouseEvent &event, int deltaX, int deltaY)
{
    if (m_engine)
        m_engine->sendMouseWheel(event, deltaX, deltaY);
}

void BrowserImpl::SendFocusEvent(bool setFocus)
{
    if (m_engine)
        m_engine->sendFocus(setFocus);
}

void BrowserImpl::ImeCommitText(const CefString &text, const CefRange &replacementRange, int relativeCursorPos)
{
    if (m_engine)
        m_engine->imeCommit(QString::fromStdString(text.ToString()), replacementRange, relativeCursorPos);
}

void BrowserImpl::ImeCancelComposition()
{
    if (m_engine)
        m_engine->imeCancel();
}

void BrowserImpl::SetWindowlessFrameRate(int frameRate)
{
    // Limited to 1 to 60: 120 becomes 60, and 0 becomes 1, whereas the constructor turns 0 into
    // the default of 30. The value is stored even without an engine, so GetWindowlessFrameRate()
    // reports it.
    m_frameRate = qBound(1, frameRate, 60);
    if (m_engine)
        m_engine->setFrameRate(m_frameRate);
}

} // namespace cefimpl
