// Client of one browser view: the browser side of the JavaScript bridge, and its loading, navigation,
// context-menu, key and download callbacks. Pop-ups share it without taking the view's place.
#pragma once

#include <vector>

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cef/cef_client.h>
#include <cef/cef_request_context_handler.h>
#include <cef/wrapper/cef_message_router.h>

#include <webhost/qcefosrenderhandler.h>
#include <webhost/qcefpage.h>
#include <webhost/webhost_global.h>

class WEBHOST_EXPORT cefclient_handler : public QObject,
                                         public CefClient,
                                         public CefContextMenuHandler,
                                         public CefDisplayHandler,
                                         public CefDragHandler,
                                         public CefKeyboardHandler,
                                         public CefLifeSpanHandler,
                                         public CefLoadHandler,
                                         public CefPermissionHandler,
                                         public CefRequestHandler,
                                         public CefRequestContextHandler,
                                         public CefDownloadHandler
{
    Q_OBJECT
public:
    cefclient_handler(CefRefPtr<QCefPage> page, CefRefPtr<QCefOSRenderHandler> renderHandler);
    ~cefclient_handler() override;

    // The view's browser: empty before OnAfterCreated and after DoClose. Safe from any thread.
    CefRefPtr<CefBrowser> browser() const;

    // CefClient
    CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
    CefRefPtr<CefDialogHandler> GetDialogHandler() override { return nullptr; }
    CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
    CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
    CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
    CefRefPtr<CefFindHandler> GetFindHandler() override { return nullptr; }
    CefRefPtr<CefFocusHandler> GetFocusHandler() override { return nullptr; }
    CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return nullptr; }
    CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }
    CefRefPtr<CefRenderHandler> GetRenderHandler() override;
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) override;

    // CefLifeSpanHandler
    void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
    bool DoClose(CefRefPtr<CefBrowser> browser) override;
    void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

    // CefLoadHandler. A failed load shows the program's own page, never the engine's nor the address
    // (addresses may carry tokens); a main-frame load of the view that got no answer within
    // CefViewWidget::loadTimeout() is shown as failed the same way.
    void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, TransitionType transitionType) override;
    void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                              bool canGoForward) override;
    void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                     const CefString &errorText, const CefString &failedUrl) override;

    // CefPermissionHandler: camera and microphone only for pages that may use the bridge.
    bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        const CefString &requestingOrigin, uint32 requestedPermissions,
                                        CefRefPtr<CefMediaAccessCallback> callback) override;

    // CefRequestHandler. A certificate the engine rejected is accepted only when its chain verifies, host name
    // included, against the program's own CA list (Qt's default TLS configuration: the system's and the "ca"
    // folder's); nothing else about it is ignored.
    bool OnCertificateError(CefRefPtr<CefBrowser> browser, cef_errorcode_t certError, const CefString &requestUrl,
                            CefRefPtr<CefSSLInfo> sslInfo, CefRefPtr<CefRequestCallback> callback) override;
    bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                        bool userGesture, bool isRedirect) override;

    // CefContextMenuHandler
    void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                             CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) override;

    // CefKeyboardHandler
    bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent &event, CefEventHandle osEvent,
                       bool *isKeyboardShortcut) override;

    // CefDownloadHandler
    void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> downloadItem,
                          const CefString &suggestedName, CefRefPtr<CefBeforeDownloadCallback> callback) override;
    void OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> downloadItem,
                           CefRefPtr<CefDownloadItemCallback> callback) override;

    // What the view's page for a failed load says: its own title (empty: the general one), and a
    // line pointing to the owner's own reload control (empty: the page's retry button, when offered).
    void setLoadFailedTexts(const QString &title, const QString &hint, bool retryButton);
    // Shows that page in the frame, under the address (which the page itself never shows).
    void showLoadFailed(CefRefPtr<CefFrame> frame, int errorCode, const QString &address);

signals:
    void starDownload(QString name, int id);
    void downloadProgress(int id, QString path, bool complete, int64 recevied, int64 total);
    // The retry button of the view's page for a failed load was pressed.
    void retryLoadRequested();

private:
    bool isViewBrowser(CefRefPtr<CefBrowser> browser) const;
    void onLoadTimeout();

    CefRefPtr<CefBrowser> m_browser;
    mutable QMutex m_browserMutex;
    CefRefPtr<QCefPage> m_page;
    CefRefPtr<QCefOSRenderHandler> m_renderHandler;
    CefRefPtr<CefMessageRouterBrowserSide> m_messageRouter;
    std::vector<CefRefPtr<CefBrowser>> m_popups;
    QString m_failedTitle;
    QString m_failedHint;
    bool m_retryButton = true;
    QTimer m_loadWatch;   // the view's main-frame load that has no answer yet
    QString m_loadingUrl; // the address of the view's last main-frame load
    bool m_failureShown = false; // the view's main frame shows the page for a failed load

    IMPLEMENT_REFCOUNTING(cefclient_handler);
};
