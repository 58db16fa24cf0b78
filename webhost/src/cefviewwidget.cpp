// The browser widget: creates its windowless browser, loads pages, runs scripts, paints the browser's pixels
// and forwards mouse, wheel, key, focus and input-method events to it.
#include <webhost/cefviewwidget.h>

#include <cmath>

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <cef/cef_frame.h>

#include <webhost/cefclient_handler.h>
#include <webhost/qcefosrenderhandler.h>
#include <webhost/qcefpage.h>

#include "keycodes.h"

namespace {

// Both limits are in milliseconds and sit at file scope, so one setting applies to all views in
// the process.
int g_browserWaitTimeout = 10000;
int g_loadTimeout = 30000;

// The bits add up: Ctrl+Shift yields EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN. The keypad
// modifier is not carried here; webhost::windowsKeyCode turns it into a different key code
// instead.
uint32 keyboardFlags(Qt::KeyboardModifiers modifiers)
{
    uint32 flags = EVENTFLAG_NONE;
    if (modifiers & Qt::ShiftModifier)
        flags |= EVENTFLAG_SHIFT_DOWN;
    if (modifiers & Qt::ControlModifier)
        flags |= EVENTFLAG_CONTROL_DOWN;
    if (modifiers & Qt::AltModifier)
        flags |= EVENTFLAG_ALT_DOWN;
    return flags;
}

// Lock-key states are not visible through Qt on Linux; the browser gets the modifiers and pressed buttons.
uint32 mouseFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    uint32 flags = keyboardFlags(modifiers);
    if (buttons & Qt::LeftButton)
        flags |= EVENTFLAG_LEFT_MOUSE_BUTTON;
    if (buttons & Qt::RightButton)
        flags |= EVENTFLAG_RIGHT_MOUSE_BUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= EVENTFLAG_MIDDLE_MOUSE_BUTTON;
    return flags;
}

cef_mouse_button_type_t buttonType(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return MBT_LEFT;
    if (button == Qt::RightButton)
        return MBT_RIGHT;
    return MBT_MIDDLE;
}

} // namespace

// The input-method attribute makes Qt deliver inputMethodEvent, and mouse tracking delivers moves
// with no button held, which the page needs for hover effects. The browser does not exist yet when
// the constructor returns; onBrowserCreate runs once it does.
CefViewWidget::CefViewWidget(QWidget *parent) : QWidget(parent, Qt::WindowFlags())
{
    setAttribute(Qt::WA_InputMethodEnabled);
    CreateBrowser("about:blank");
    setMouseTracking(true);
}

CefViewWidget::CefViewWidget(const QString &url, QWidget *parent) : QWidget(parent, Qt::WindowFlags())
{
    setAttribute(Qt::WA_InputMethodEnabled);
    CreateBrowser(url.toStdString());
    setMouseTracking(true);
}

// Two cases are handled. A browser that has arrived is closed at once; one still being created is
// closed by a connection that outlives the widget. In both, the signals of the three helper
// objects are cut before the references are dropped, since CEF may keep those objects alive and
// they would otherwise go on calling into a destroyed view.
CefViewWidget::~CefViewWidget()
{
    // Fetched before m_clientHandler is cleared, because getBrowser reads through that member.
    const CefRefPtr<CefBrowser> browser = getBrowser();
    if (browser)
        browser->GetHost()->CloseBrowser(true);
    // A browser asked for but not arrived yet would live on unseen: it is closed as soon as it comes.
    const CefRefPtr<cefclient_handler> pendingHandler = browser ? nullptr : m_clientHandler;
    // These local references keep handler and page alive past the resets below, long enough to
    // make the late-arrival connection.
    const CefRefPtr<QCefPage> pendingPage = browser ? nullptr : m_page;
    if (m_clientHandler) {
        m_clientHandler->disconnect();
        m_clientHandler = nullptr;
    }
    if (m_page) {
        m_page->disconnect();
        m_page = nullptr;
    }
    if (m_renderHandler) {
        m_renderHandler->disconnect();
        m_renderHandler = nullptr;
    }
    // Connected only after the page's disconnect() above, which would have removed this connection
    // as well. The handler is the connection's context, so Qt drops it if the handler dies first;
    // the lambda therefore holds a plain pointer and takes no reference of its own.
    if (pendingHandler && pendingPage) {
        cefclient_handler *handler = pendingHandler.get();
        connect(pendingPage.get(), &QCefPage::browserCreate, handler, [handler] {
            if (CefRefPtr<CefBrowser> late = handler->browser())
                late->GetHost()->CloseBrowser(true);
        });
    }
}

// Builds the chain from render handler and page to client handler, wires their signals to this
// widget, then asks CEF for the browser. All connections are made before the request, so no signal
// of the new browser is missed. A second call does nothing, and its address is ignored.
void CefViewWidget::CreateBrowser(std::string url)
{
    if (m_clientHandler)
        return;
    // downloadProgress carries int64 values over a queued connection, and Qt can only store queued
    // arguments whose type is registered under the name used.
    qRegisterMetaType<int64>("int64");

    m_renderHandler = new QCefOSRenderHandler(CefWindowHandle(winId()), float(devicePixelRatioF()));
    connect(m_renderHandler.get(), &QCefOSRenderHandler::viewUpdated, this, &CefViewWidget::updateView);
    connect(m_renderHandler.get(), &QCefOSRenderHandler::cursorUpdated, this, &CefViewWidget::updateCursor);

    // Given no QObject parent: the page is held by reference count, and a parent would delete it
    // while others still hold a reference.
    m_page = new QCefPage;
    connect(m_page.get(), SIGNAL(browserCreate()), this, SLOT(onBrowserCreate()));
    connect(m_page.get(), SIGNAL(openPopupRequest(const QString &)), this, SLOT(onOpenPopupRequest(const QString &)));
    connect(m_page.get(), SIGNAL(addressChanged(const QString &)), this, SLOT(onAddressChange(const QString &)));
    connect(m_page.get(), SIGNAL(titleChanged(const QString &)), this, SLOT(onTitleChange(const QString &)));
    connect(m_page.get(), SIGNAL(loadingChanged(bool)), this, SLOT(onLoadingChanged(bool)));
    connect(m_page.get(), SIGNAL(jsInvokeMsg(const QString &, const QString &, const QVariantList &)), this,
            SLOT(onJsInvoke(const QString &, const QString &, const QVariantList &)));
    connect(m_page.get(), SIGNAL(requestShowDevTool()), this, SLOT(showDevTool()));
    connect(m_page.get(), &QCefPage::sendMessage, this, &CefViewWidget::onSendMessage);
    connect(m_page.get(), &QCefPage::sendMsg2Native, this, &CefViewWidget::onSendMsg2Native);
    connect(m_page.get(), &QCefPage::jsNotify, this, &CefViewWidget::onJsNotify);

    m_clientHandler = new cefclient_handler(m_page, m_renderHandler);
    connect(m_clientHandler.get(), &cefclient_handler::starDownload, this, &CefViewWidget::onStarDownload,
            Qt::QueuedConnection);
    connect(m_clientHandler.get(), &cefclient_handler::downloadProgress, this, &CefViewWidget::onDownloadProgress,
            Qt::QueuedConnection);
    // Later, outside the browser's callback: a reload may run an event loop of its own.
    connect(m_clientHandler.get(), &cefclient_handler::retryLoadRequested, this, &CefViewWidget::onRetryLoad,
            Qt::QueuedConnection);

    // The browser draws into the render handler's image at no more than 30 frames a second and has
    // no window of its own; the widget's native handle is passed as its parent.
    CefBrowserSettings settings;
    settings.windowless_frame_rate = 30;
    CefWindowInfo windowInfo;
    windowInfo.SetAsWindowless(CefWindowHandle(winId()));
    // Asynchronous: the call returns before the browser exists. Until the page emits
    // browserCreate, getBrowser gives null.
    CefBrowserHost::CreateBrowser(windowInfo, m_clientHandler, url, settings, nullptr);
}

// Null until the browser has arrived, and again once the destructor has released the handler. Test
// the result on each use, because it can change whenever an event loop runs.
CefRefPtr<CefBrowser> CefViewWidget::getBrowser() const
{
    return m_clientHandler ? m_clientHandler->browser() : nullptr;
}

CefRefPtr<CefFrame> CefViewWidget::getFrame() const
{
    CefRefPtr<CefBrowser> browser = getBrowser();
    return browser ? browser->GetMainFrame() : nullptr;
}

// Negative values become 0. With 0, waitForFrame still runs its loop, but the timer ends it almost
// at once. A wait already running keeps the limit it started with.
void CefViewWidget::setBrowserWaitTimeout(int msec)
{
    g_browserWaitTimeout = qMax(0, msec);
}

int CefViewWidget::browserWaitTimeout()
{
    return g_browserWaitTimeout;
}

void CefViewWidget::setLoadTimeout(int msec)
{
    g_loadTimeout = qMax(0, msec);
}

int CefViewWidget::loadTimeout()
{
    return g_loadTimeout;
}

// The texts live in the client handler, so they are set per view. In loadfailedpage::html a
// non-empty hint takes the place of the retry button, whatever retryButton says.
void CefViewWidget::setLoadFailedTexts(const QString &title, const QString &hint, bool retryButton)
{
    if (m_clientHandler)
        m_clientHandler->setLoadFailedTexts(title, hint, retryButton);
}

// May block in waitForFrame, during which the view can be destroyed. So self is tested first,
// before the member m_clientHandler is read.
void CefViewWidget::showLoadFailed(int errorCode)
{
    QPointer<CefViewWidget> self(this);
    const bool ready = waitForFrame();
    if (!self || !ready || !m_clientHandler)
        return;
    // Under no address: the owner found the failure and does the reloading.
    m_clientHandler->showLoadFailed(getFrame(), errorCode, QStringLiteral("about:blank"));
}

// Runs from the event loop through a queued connection. It uses the frame as it is and does not
// wait for one: without a frame the request is dropped.
void CefViewWidget::onRetryLoad()
{
    // The page for a failed load stands under the failed address.
    if (CefRefPtr<CefFrame> frame = getFrame())
        frame->LoadURL(frame->GetURL());
}

// Returns true at once if the main frame exists; otherwise it runs a nested event loop until the
// browser arrives, the time limit passes or the view is destroyed. Other events are handled
// meanwhile, so callers must guard themselves with a QPointer and touch no member before testing
// it.
bool CefViewWidget::waitForFrame()
{
    if (!m_page)
        return false;
    // CreateBrowser connected onBrowserCreate earlier, and Qt runs slots in connection order, so
    // the new browser has its visibility and size before this loop is told to quit.
    QEventLoop loop;
    // Connected before the test, so that a browser created in between still ends the wait.
    connect(m_page.get(), SIGNAL(browserCreate()), &loop, SLOT(quit()));
    if (getFrame())
        return true;
    // The loop is the timer's context: if the browser comes first, the pending shot vanishes with
    // the loop.
    QTimer::singleShot(g_browserWaitTimeout, &loop, &QEventLoop::quit);
    // A view destroyed meanwhile gets no browser any more: its caller is not kept waiting.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The destructor cuts the page's signals, so browserCreate cannot end the wait for a dying
    // view; the destroyed signal does.
    QPointer<CefViewWidget> self(this);
    loop.exec();
    // The answer depends on the state after the wait, not on what ended it. The test of self must
    // stay first, since getFrame reads members.
    return self && getFrame();
}

// Can block for up to the browser wait limit. If the limit passes without a frame, the address is
// not kept for later: frameError is emitted and the caller has to ask again.
void CefViewWidget::loadUrl(std::string url)
{
    QPointer<CefViewWidget> self(this);
    const bool ready = waitForFrame();
    if (!self)
        return; // destroyed while waiting
    if (CefRefPtr<CefFrame> frame = ready ? getFrame() : nullptr) {
        frame->LoadURL(url);
        return;
    }
    emit frameError(QString::fromUtf8("CefViewWidget::loadUrl，get frame is null,url:%1").arg(QString::fromStdString(url)));
}

// Waits and fails just as loadUrl does. The base address is what relative links in the text are
// resolved against.
void CefViewWidget::setHtml(QString html, QString baseUrl)
{
    QPointer<CefViewWidget> self(this);
    const bool ready = waitForFrame();
    if (!self)
        return;
    if (CefRefPtr<CefFrame> frame = ready ? getFrame() : nullptr) {
        frame->LoadString(html.toStdString(), baseUrl.toStdString());
        return;
    }
    emit frameError(QString::fromUtf8("CefViewWidget::setHtml，get frame is null,html:%1.baseurl:%2").arg(html).arg(baseUrl));
}

// Does not wait, unlike loadUrl and setHtml: a script sent before the browser has arrived is
// silently dropped. The page's own address is passed as the script's source, so script errors are
// reported under it.
void CefViewWidget::ExecuteJavaScript(QString script)
{
    if (CefRefPtr<CefFrame> frame = getFrame())
        frame->ExecuteJavaScript(script.toStdString(), frame->GetURL(), 0);
}

// Show and resize events that came before the browser found nobody to tell, so the current
// visibility and size are handed over now.
void CefViewWidget::onBrowserCreate()
{
    setBrowserVisible(isVisible());
    layoutBrowser();
}

void CefViewWidget::onOpenPopupRequest(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

// These slots do nothing in this class; CreateBrowser connects them so that a subclass can act on
// them. PluginWebEngineView, for one, has its own onSendMsg2Native, which emits sigRecieveJsMsg.
void CefViewWidget::onAddressChange(const QString &) {}
void CefViewWidget::onTitleChange(const QString &) {}
void CefViewWidget::onLoadingChanged(bool) {}
void CefViewWidget::onJsInvoke(const QString &, const QString &, const QVariantList &) {}
void CefViewWidget::showDevTool() {}
void CefViewWidget::onSendMessage(const QString &) {}
void CefViewWidget::onSendMsg2Native(const QString &) {}
void CefViewWidget::onJsNotify(int, QString) {}
void CefViewWidget::onStarDownload(QString, int) {}
void CefViewWidget::onDownloadProgress(int, QString, bool, int64, int64) {}

// The order matters: WasResized makes CEF ask the render handler for the view rectangle, so the
// new one must already be stored there. With no browser yet, the rectangle is still kept.
void CefViewWidget::layoutBrowser()
{
    if (m_renderHandler)
        m_renderHandler->setViewRect(rect());
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->WasResized();
}

// The sense is inverted for WasHidden. A hidden browser stops rendering, which saves work while
// nobody sees it.
void CefViewWidget::setBrowserVisible(bool visible)
{
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->WasHidden(!visible);
}

void CefViewWidget::updateView(QRect rect)
{
    // The rectangle is in the image's pixels, and the image is drawn scaled into the whole widget: repaint
    // the widget area that covers it, rounded outwards, so that no changed pixel is left stale.
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) {
        update(rect);
        return;
    }
    // At a ratio of 1.25 a changed rectangle at (3,3) of 10x10 pixels becomes (2.4,2.4) of 8x8,
    // ending at 10.4; rounded outwards it covers 2 to 11, that is 9x9 widget units.
    const QRectF area(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio);
    update(area.toAlignedRect());
}

void CefViewWidget::updateCursor(QCursor cursor)
{
    setCursor(cursor);
}

void CefViewWidget::paintEvent(QPaintEvent *)
{
    if (!m_renderHandler)
        return;
    QPainter painter(this);
    // A reference to the handler's own image, not a copy, so the drawing has to finish between
    // lock and unlock. Any new early return in between would leave the image locked.
    QImage &image = m_renderHandler->lockImage();
    painter.drawImage(rect(), image);
    m_renderHandler->unlockImage();
}

void CefViewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBrowser();
}

void CefViewWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setBrowserVisible(true);
}

void CefViewWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    setBrowserVisible(false);
}

void CefViewWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

void CefViewWidget::customEvent(QEvent *event)
{
    QWidget::customEvent(event);
}

// Scales a widget position by the device pixel ratio: at 1.5, (101,10) becomes (151,15). Rounding
// down, instead of towards zero, keeps positions left of or above the widget outside: -1 gives
// -1.5 and then -2.
CefMouseEvent CefViewWidget::mouseEventAt(const QPoint &pos, uint32 modifiers) const
{
    const float ratio = float(devicePixelRatioF());
    CefMouseEvent event;
    event.x = int(std::floor(float(pos.x()) * ratio));
    event.y = int(std::floor(float(pos.y()) * ratio));
    event.modifiers = modifiers;
    return event;
}

// The timer repeats by nature, so it is stopped on its first tick; from then on a press counts as
// a single click again.
void CefViewWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
        return;
    }
    QWidget::timerEvent(event);
}

void CefViewWidget::mousePressEvent(QMouseEvent *event)
{
    // QWidget's handler ignores the event, which would pass it on to the parent widget; accept()
    // has to follow it to keep the press here.
    QWidget::mousePressEvent(event);
    event->accept();
    setFocus();
    CefRefPtr<CefBrowser> browser = getBrowser();
    if (!browser)
        return;
    int clickCount = 1;
    // A press soon after a double click and close to it is the third click. With a drag distance
    // of 10 and a double click at (100,100), a press at (104,103) is 7 away and counts as 3, while
    // one at (106,105) is 11 away and counts as 1.
    if (m_tripleClickTimer.isActive() &&
        (event->pos() - m_doubleClickPos).manhattanLength() < QApplication::startDragDistance()) {
        clickCount = 3;
        // Stopped so that a fourth press starts again from 1.
        m_tripleClickTimer.stop();
    }
    browser->GetHost()->SendMouseClickEvent(mouseEventAt(event->pos(), mouseFlags(event->modifiers(), event->buttons())),
                                            buttonType(event->button()), false, clickCount);
}

// Qt's buttons() no longer contains the button just released, so the flags show only those still
// held.
void CefViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->SendMouseClickEvent(
            mouseEventAt(event->pos(), mouseFlags(event->modifiers(), event->buttons())), buttonType(event->button()),
            true, 1);
}

// The browser receives two presses for this event, first with click count 1 and then with 2. The
// first goes through the virtual mousePressEvent, so a subclass's override runs too:
// PluginWebEngineView emits MousePressDef for it.
void CefViewWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event); // runs mousePressEvent: the browser gets that press first
    CefRefPtr<CefBrowser> browser = getBrowser();
    if (!browser)
        return;
    browser->GetHost()->SendMouseClickEvent(mouseEventAt(event->pos(), mouseFlags(event->modifiers(), event->buttons())),
                                            buttonType(event->button()), false, 2);
    // Started only after the base call above; a timer already running with this position would
    // make the press sent from there count as a triple click.
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    m_doubleClickPos = event->pos();
}

// The held buttons travel in the flags, which is how the page can tell a drag from a hover.
void CefViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->SendMouseMoveEvent(
            mouseEventAt(event->pos(), mouseFlags(event->modifiers(), event->buttons())), false);
}

void CefViewWidget::wheelEvent(QWheelEvent *event)
{
    CefRefPtr<CefBrowser> browser = getBrowser();
    if (!browser)
        return;
    const QPoint angle = event->angleDelta();
    // Only the stronger axis is sent and the weaker one is dropped: (30,-120) scrolls vertically
    // by -120, (-120,30) sideways by -120. Equal amounts count as vertical.
    const bool horizontalWheel = qAbs(angle.x()) > qAbs(angle.y());
    const int delta = horizontalWheel ? angle.x() : angle.y();
    // Shift turns the wheel sideways; a wheel that is horizontal itself stays horizontal.
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || horizontalWheel;
    // One of the two deltas is always 0. Shift with a vertical turn of 120 is sent as (120,0).
    browser->GetHost()->SendMouseWheelEvent(
        mouseEventAt(event->position().toPoint(), mouseFlags(event->modifiers(), event->buttons())),
        sideways ? delta : 0, sideways ? 0 : delta);
}

// One Qt press becomes up to two browser events: a key-down naming the key, then a character event
// if the key typed text. The key-down must go first, as a page expects it before the input.
void CefViewWidget::keyPressEvent(QKeyEvent *event)
{
    CefRefPtr<CefBrowser> browser = getBrowser();
    if (!browser)
        return;
    const int keyCode = webhost::windowsKeyCode(event);
    const uint32 flags = keyboardFlags(event->modifiers());
    CefKeyEvent down;
    down.type = KEYEVENT_KEYDOWN;
    down.windows_key_code = keyCode;
    down.modifiers = flags;
    browser->GetHost()->SendKeyEvent(down);
    // Arrow, function and modifier keys type no text and end here.
    if (event->text().isEmpty())
        return;
    CefKeyEvent character;
    character.type = KEYEVENT_CHAR;
    character.modifiers = flags;
    character.character = char16(keyCode);
    // For a character event this field holds the typed character, not the key. The A key sends
    // key-down 65 and then 97 for "a", or 65 for "A"; keypad 5 sends key-down 101 and then 53.
    character.windows_key_code = webhost::characterCode(event);
    browser->GetHost()->SendKeyEvent(character);
}

// Uses the same windowsKeyCode mapping as the press, so that the page can match the two. No
// character event belongs to a release.
void CefViewWidget::keyReleaseEvent(QKeyEvent *event)
{
    CefRefPtr<CefBrowser> browser = getBrowser();
    if (!browser)
        return;
    CefKeyEvent up;
    up.type = KEYEVENT_KEYUP;
    up.windows_key_code = webhost::windowsKeyCode(event);
    up.modifiers = keyboardFlags(event->modifiers());
    browser->GetHost()->SendKeyEvent(up);
}

// The browser has no window of its own to receive focus, so it knows only what is passed on here;
// without it the page would show no caret.
void CefViewWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->SendFocusEvent(true);
}

void CefViewWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->SendFocusEvent(false);
}

void CefViewWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
}

void CefViewWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // A leave event has no position, so the cursor's current one is mapped into the widget and may
    // lie outside it. The final true marks the move as leaving, which lets the page end its hover
    // state.
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->SendMouseMoveEvent(mouseEventAt(mapFromGlobal(QCursor::pos()), EVENTFLAG_NONE), true);
}

bool CefViewWidget::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // X11 key events carry no Windows keyboard messages: keys reach the browser through Qt's key events.
    return QWidget::nativeEvent(eventType, message, result);
}

bool CefViewWidget::focusNextPrevChild(bool)
{
    // Keys reach the browser through Qt's key events here, and Qt would spend Tab on moving the focus to the
    // next widget: the page would lose the key and the keyboard with it.
    return false;
}

// Only text the input method has committed is forwarded; text still being composed stays out of
// the page. The range (-1,-1) names no existing text to replace, so the commit goes in at the
// caret.
void CefViewWidget::inputMethodEvent(QInputMethodEvent *event)
{
    if (CefRefPtr<CefBrowser> browser = getBrowser())
        browser->GetHost()->ImeCommitText(event->commitString().toStdString(), CefRange(-1, -1), 0);
}
