// The client handler: bridge messages become page signals (only from allowed origins) and are answered with
// "reply"; failed and stalled loads show the program's own page; CEF's menu and the space bar outside fields
// are suppressed; downloads ask where to save and report their progress.
#include <webhost/cefclient_handler.h>

#include <algorithm>

#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslError>
#include <QUrl>
#include <QWidget>

#include <cef/wrapper/cef_helpers.h>

#include <webhost/bridgeorigins.h>
#include <webhost/cefviewwidget.h>

#include "loadfailedpage.h"

namespace {

// The origin alone: page addresses may carry tokens, which stay out of the log.
QString originOf(const QString &url)
{
    // Scheme, host and port remain; user information, path, query and fragment go. An address
    // without a scheme is replaced by a fixed text.
    const QUrl u(url);
    if (!u.isValid() || u.scheme().isEmpty())
        return QStringLiteral("(no address)");
    return u.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QString fromCef(const CefString &s)
{
    // ToString gives UTF-8, which fromStdString decodes, so characters outside ASCII survive.
    return QString::fromStdString(s.ToString());
}

// A page of its own being loaded, not the program's page for a failure: blank pages and HTML texts
// (which the failure page is) are not.
bool isAddressLoad(const QString &url)
{
    const QString scheme = QUrl(url).scheme();
    return !scheme.isEmpty() && scheme != QLatin1String("about") && scheme != QLatin1String("data");
}

} // namespace

cefclient_handler::cefclient_handler(CefRefPtr<QCefPage> page, CefRefPtr<QCefOSRenderHandler> renderHandler)
    : QObject(nullptr), m_page(page), m_renderHandler(renderHandler)
{
    // A queued connection has to copy the signal's arguments by type name, and downloadProgress
    // carries int64 values.
    qRegisterMetaType<int64>("int64");
    m_loadWatch.setSingleShot(true);
    connect(&m_loadWatch, &QTimer::timeout, this, &cefclient_handler::onLoadTimeout);
    qDebug() << "++++++++++++++++++++++++++++cefclient_handler";
}

cefclient_handler::~cefclient_handler()
{
    qDebug() << "---------------------cefclient_handler";
}

CefRefPtr<CefBrowser> cefclient_handler::browser() const
{
    QMutexLocker lock(&m_browserMutex);
    // The caller gets its own reference, so the browser object stays alive for it even if DoClose
    // clears the member meanwhile.
    return m_browser;
}

CefRefPtr<CefRenderHandler> cefclient_handler::GetRenderHandler()
{
    return m_renderHandler;
}

// False for a null browser, for pop-ups, and whenever the view has no browser. It takes
// m_browserMutex, which is not recursive, so callers must not hold that lock.
bool cefclient_handler::isViewBrowser(CefRefPtr<CefBrowser> browser) const
{
    QMutexLocker lock(&m_browserMutex);
    return m_browser && browser && m_browser->IsSame(browser);
}

void cefclient_handler::OnAfterCreated(CefRefPtr<CefBrowser> browser)
{
    CEF_REQUIRE_UI_THREAD();
    // Created with the first browser and then shared by the view and its pop-ups.
    if (!m_messageRouter)
        m_messageRouter = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
    if (browser->IsPopup()) {
        // A pop-up shares this client but not the view: the view keeps its browser, page and pixels.
        m_popups.push_back(browser);
        return;
    }
    {
        // The lock ends with this block, before the page is notified: a slot that calls browser()
        // in the same thread would otherwise deadlock.
        QMutexLocker lock(&m_browserMutex);
        m_browser = browser;
    }
    if (m_page)
        m_page->notifyBrowserCreate();
}

// A closing pop-up is only taken off the list; the view's own browser also gives up the page and
// render handler. Returning false lets CEF go on with the close in both cases.
bool cefclient_handler::DoClose(CefRefPtr<CefBrowser> browser)
{
    CEF_REQUIRE_UI_THREAD();
    if (!isViewBrowser(browser)) {
        m_popups.erase(std::remove_if(m_popups.begin(), m_popups.end(),
                                      [&](const CefRefPtr<CefBrowser> &p) { return p->IsSame(browser); }),
                       m_popups.end());
        return false;
    }
    {
        QMutexLocker lock(&m_browserMutex);
        m_browser = nullptr;
    }
    // From here GetRenderHandler returns null, and a bridge message from a pop-up that is still
    // open raises no signal, though it is still answered.
    m_page = nullptr;
    m_renderHandler = nullptr;
    return false;
}

void cefclient_handler::OnBeforeClose(CefRefPtr<CefBrowser>) {}

bool cefclient_handler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                 CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message)
{
    CEF_REQUIRE_UI_THREAD();
    // The router sees each message first and keeps its own queries; what it declines is matched by
    // name below. True means the message was consumed, false that the name is unknown here.
    if (m_messageRouter && m_messageRouter->OnProcessMessageReceived(browser, frame, sourceProcess, message))
        return true;
    const std::string name = message->GetName().ToString();
    if (name == "ClientRenderer.FocusedNodeChanged")
        return true;
    if (name == "ClientRenderer.RetryLoad") {
        // Any page may send it; it counts only while the view's main frame shows the failure page.
        if (m_failureShown && frame && frame->IsMain() && isViewBrowser(browser))
            emit retryLoadRequested();
        return true;
    }
    const bool sendMessage = name == "sendMessage";
    const bool sendMsg2Native = name == "sendMsg2Native";
    const bool jsNotify = name == "jsNotify";
    if (!sendMessage && !sendMsg2Native && !jsNotify)
        return false;

    // The origin is that of the sending frame, not of the main page, so an embedded foreign frame
    // is judged by its own address. Without a frame the address is empty and the message is
    // dropped.
    const QString sender = frame ? fromCef(frame->GetURL()) : QString();
    if (!BridgeOrigins::Instance().isAllowed(sender)) {
        qWarning() << "webhost: bridge message" << name.c_str() << "from" << originOf(sender)
                   << "dropped: not an allowed origin";
        return true;
    }

    CefRefPtr<CefListValue> args = message->GetArgumentList();
    // A local reference keeps the page alive while its slots run, even if one of them leads to
    // DoClose clearing m_page.
    CefRefPtr<QCefPage> page = m_page;
    if (sendMessage) {
        const QString text = fromCef(args->GetString(0));
        if (page)
            emit page->sendMessage(text);
    } else if (sendMsg2Native) {
        const QString text = fromCef(args->GetString(0));
        if (page)
            emit page->sendMsg2Native(text);
    } else {
        // Unlike the other two messages, this one has a number at index 0 and its text at index 1.
        const int type = args->GetInt(0);
        const QString text = fromCef(args->GetString(1));
        if (page)
            emit page->jsNotify(type, text);
    }

    CefRefPtr<CefProcessMessage> reply = CefProcessMessage::Create("reply");
    CefRefPtr<CefListValue> replyArgs = reply->GetArgumentList();
    replyArgs->SetSize(1);
    // The 0 is fixed: it is sent whether or not a page was there to raise the signal. Dropped
    // messages get no reply.
    replyArgs->SetInt(0, 0);
    browser->SendProcessMessage(PID_RENDERER, reply);
    return true;
}

// Only stores the texts; a failure page already on show keeps its old ones until showLoadFailed
// runs again.
void cefclient_handler::setLoadFailedTexts(const QString &title, const QString &hint, bool retryButton)
{
    m_failedTitle = title;
    m_failedHint = hint;
    m_retryButton = retryButton;
}

// Common end of engine errors, timeouts and failures the owner found. For the view's main frame it
// uses the owner's texts, stops the watch and lets the retry message count; for a sub-frame or
// pop-up it shows a page without a retry button and leaves that state alone.
void cefclient_handler::showLoadFailed(CefRefPtr<CefFrame> frame, int errorCode, const QString &address)
{
    if (!frame)
        return;
    const CefRefPtr<CefBrowser> browser = frame->GetBrowser();
    // A pop-up has no owner to ask for a retry; a sub-frame reloads with its page.
    const bool ownMainFrame = frame->IsMain() && (!browser || isViewBrowser(browser));
    loadfailedpage::Texts texts;
    if (ownMainFrame)
        texts = {m_failedTitle, m_failedHint, m_retryButton};
    else
        texts.retryButton = false;
    const QString html = loadfailedpage::html(errorCode, texts);
    // Should this blank load pass through OnBeforeBrowse, isAddressLoad rejects its "about"
    // scheme, so it neither restarts the watch nor clears m_failureShown.
    frame->LoadURL("about:blank");
    frame->LoadString(html.toStdString(), address.toStdString());
    if (ownMainFrame) {
        m_loadWatch.stop();
        m_failureShown = true;
    }
}

void cefclient_handler::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                                    const CefString &, const CefString &failedUrl)
{
    CEF_REQUIRE_UI_THREAD();
    // An aborted load was cancelled, for example by a newer navigation or by becoming a download.
    // Showing the failure page then would displace whatever took its place.
    if (errorCode == ERR_ABORTED || !frame)
        return;
    showLoadFailed(frame, int(errorCode), fromCef(failedUrl));
}

void cefclient_handler::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, TransitionType)
{
    CEF_REQUIRE_UI_THREAD();
    // The answer came: what the page then loads of its own is the page's business.
    if (frame && frame->IsMain() && isViewBrowser(browser))
        m_loadWatch.stop();
}

void cefclient_handler::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool, bool)
{
    CEF_REQUIRE_UI_THREAD();
    if (!isLoading && isViewBrowser(browser))
        m_loadWatch.stop(); // ended some other way: stopped, or handed to a download
}

// Runs when the single-shot watch was not stopped by a load start, a load end, a download or a
// failure page. If the view's browser has gone by then, nothing is shown.
void cefclient_handler::onLoadTimeout()
{
    const CefRefPtr<CefBrowser> view = browser();
    const CefRefPtr<CefFrame> frame = view ? view->GetMainFrame() : nullptr;
    if (!frame)
        return;
    // The page that replaces the stalled load ends it.
    showLoadFailed(frame, ERR_TIMED_OUT, m_loadingUrl.isEmpty() ? fromCef(frame->GetURL()) : m_loadingUrl);
}

bool cefclient_handler::OnRequestMediaAccessPermission(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                       const CefString &requestingOrigin, uint32,
                                                       CefRefPtr<CefMediaAccessCallback> callback)
{
    CEF_REQUIRE_UI_THREAD();
    const QString origin = fromCef(requestingOrigin);
    // Uses the same host list as the bridge. False leaves the request to CEF's default handling; a
    // refusal cancels it and returns true, because the request has then been dealt with.
    if (BridgeOrigins::Instance().isAllowed(origin))
        return false; // the browser switch decides, as for every page of the program
    qWarning() << "webhost: camera and microphone refused to" << originOf(origin);
    callback->Cancel();
    return true;
}

bool cefclient_handler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                       CefRefPtr<CefRequest> request, bool, bool)
{
    CEF_REQUIRE_UI_THREAD();
    // The router must hear of each navigation so that it can cancel queries still pending in the
    // frame being left.
    if (m_messageRouter)
        m_messageRouter->OnBeforeBrowse(browser, frame);
    const QString url = request ? fromCef(request->GetURL()) : QString();
    // Sub-frames and pop-ups never arm the watch, nor do blank or data pages, so m_loadingUrl
    // keeps the last real address for the timeout page.
    if (frame && frame->IsMain() && isViewBrowser(browser) && isAddressLoad(url)) {
        m_loadingUrl = url;
        m_failureShown = false;
        // A server that takes the request and never answers would leave the view blank for good.
        if (CefViewWidget::loadTimeout() > 0)
            m_loadWatch.start(CefViewWidget::loadTimeout());
    }
    return false;
}

void cefclient_handler::OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                            CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model)
{
    CEF_REQUIRE_UI_THREAD();
    // Emptying the model suppresses the menu. Menus whose flags name neither page nor frame keep
    // their entries.
    if ((params->GetTypeFlags() & (CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME)) != 0 && model->GetCount() > 0)
        model->Clear();
}

bool cefclient_handler::OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent &event, CefEventHandle, bool *)
{
    CEF_REQUIRE_UI_THREAD();
    // Key code 32 is the space bar. True marks the key as handled, so the page does not scroll; in
    // an editable field the result is false and the space is typed.
    return event.windows_key_code == 32 && !event.focus_on_editable_field;
}

void cefclient_handler::OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> downloadItem,
                                         const CefString &suggestedName, CefRefPtr<CefBeforeDownloadCallback> callback)
{
    CEF_REQUIRE_UI_THREAD();
    if (isViewBrowser(browser))
        m_loadWatch.stop(); // the load became a download: no page is coming
    // The true asks CEF to show its save dialog, so the user picks the place.
    callback->Continue(CefString(), true);
    // The same id comes back in downloadProgress, which is how a receiver matches progress to this
    // name.
    emit starDownload(fromCef(suggestedName), int(downloadItem->GetId()));
}

void cefclient_handler::OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> downloadItem,
                                          CefRefPtr<CefDownloadItemCallback>)
{
    CEF_REQUIRE_UI_THREAD();
    const CefWindowHandle handle = browser->GetHost()->GetWindowHandle();
    // Shrinks the browser's window to nothing when the handle belongs to a Qt widget of this
    // process; for other handles find returns null.
    if (handle != kNullWindowHandle) {
        if (QWidget *window = QWidget::find(WId(handle)))
            window->setGeometry(0, 0, 0, 0);
    }
    emit downloadProgress(int(downloadItem->GetId()), fromCef(downloadItem->GetFullPath()), downloadItem->IsComplete(),
                          downloadItem->GetReceivedBytes(), downloadItem->GetTotalBytes());
    // A pop-up opened just for the download has no document, so it is closed once the file is
    // complete. One that shows a page stays open.
    if (downloadItem->IsComplete() && browser->IsPopup() && !browser->HasDocument())
        browser->GetHost()->CloseBrowser(true);
}


bool cefclient_handler::OnCertificateError(CefRefPtr<CefBrowser>, cef_errorcode_t, const CefString &requestUrl,
                                           CefRefPtr<CefSSLInfo> sslInfo, CefRefPtr<CefRequestCallback> callback)
{
    const QUrl url(fromCef(requestUrl));
    QList<QSslCertificate> chain;
    // The chain keeps CEF's order, since verify takes the first certificate as the host's own.
    // Entries that cannot be parsed are left out, and without SSL information the chain stays
    // empty.
    for (size_t i = 0; sslInfo && i < sslInfo->GetChainSize(); ++i) {
        const std::string der = sslInfo->GetDEREncoded(i);
        const QSslCertificate cert(QByteArray(der.data(), int(der.size())), QSsl::Der);
        if (!cert.isNull())
            chain.append(cert);
    }
    // An empty host is refused up front because verify skips the host name check when it gets no
    // name. An empty chain is refused too; otherwise a single error from verify is enough to
    // reject.
    const bool trusted = !chain.isEmpty() && !url.host().isEmpty()
                         && QSslCertificate::verify(chain, url.host()).isEmpty();
    if (!trusted)
        qWarning() << "webhost: the certificate of" << originOf(url.toString()) << "is not trusted";
    if (callback)
        callback->Continue(trusted);
    return trusted;
}
