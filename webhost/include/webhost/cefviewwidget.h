// The widget that shows one off-screen browser: it paints the browser's pixels, forwards input to it, loads
// pages and runs scripts; what the page sends arrives at its virtual slots.
#pragma once

#include <string>

#include <QBasicTimer>
#include <QCursor>
#include <QPoint>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <cef/cef_browser.h>

#include <webhost/webhost_global.h>

class QCefOSRenderHandler;
class QCefPage;
class cefclient_handler;

class WEBHOST_EXPORT CefViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CefViewWidget(QWidget *parent = nullptr);
    CefViewWidget(const QString &url, QWidget *parent);
    ~CefViewWidget() override;

    // Both wait, in a local event loop, for the browser when it does not exist yet; the wait ends after
    // browserWaitTimeout() milliseconds at the latest, and without a frame then frameError is emitted.
    void loadUrl(std::string url);
    void setHtml(QString html, QString baseUrl);
    void ExecuteJavaScript(QString script);

    CefRefPtr<CefBrowser> getBrowser() const;
    CefRefPtr<CefFrame> getFrame() const;

    static void setBrowserWaitTimeout(int msec);
    static int browserWaitTimeout();

    // A page that cannot be shown (no answer, an unknown name, a refused connection, an error status)
    // gets the program's own page in its place, with a retry button; never the engine's page, never
    // the address. A view whose owner has a reload control of its own points there instead (hint), or
    // offers no retry at all; a title of its own replaces the general one.
    void setLoadFailedTexts(const QString &title, const QString &hint, bool retryButton = true);
    // Shows that page for a failure the owner found itself (an engine error code); waits for the
    // browser as loadUrl does.
    void showLoadFailed(int errorCode);
    // A load of the main frame that has not ended after this long counts as failed (0: never).
    static void setLoadTimeout(int msec);
    static int loadTimeout();

signals:
    void frameError(QString strError);

public slots:
    void updateView(QRect rect);
    void updateCursor(QCursor cursor);

    virtual void onBrowserCreate();
    virtual void onOpenPopupRequest(const QString &url);
    virtual void onAddressChange(const QString &url);
    virtual void onTitleChange(const QString &title);
    virtual void onLoadingChanged(bool isLoading);
    virtual void onJsInvoke(const QString &object, const QString &method, const QVariantList &argList);
    virtual void showDevTool();
    virtual void onSendMessage(const QString &message);
    virtual void onSendMsg2Native(const QString &message);
    virtual void onJsNotify(int nNotifyType, QString strNotifyMsg);
    // The retry button of the page for a failed load: loads the failed address again. A view whose
    // owner does the reloading asks it instead.
    virtual void onRetryLoad();

protected:
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // Tab and Shift+Tab belong to the page (its own fields), not to Qt's focus chain.
    bool focusNextPrevChild(bool next) override;

private slots:
    void onStarDownload(QString name, int id);
    void onDownloadProgress(int id, QString path, bool complete, int64 recevied, int64 total);
    void layoutBrowser();
    void setBrowserVisible(bool visible);

private:
    void CreateBrowser(std::string url);
    bool waitForFrame();
    CefMouseEvent mouseEventAt(const QPoint &pos, uint32 modifiers) const;

    CefRefPtr<QCefPage> m_page;
    CefRefPtr<QCefOSRenderHandler> m_renderHandler;
    CefRefPtr<cefclient_handler> m_clientHandler;
    QBasicTimer m_tripleClickTimer;
    QPoint m_doubleClickPos;
};
