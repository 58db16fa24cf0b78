// A browser widget's page object: the client handler raises browser events through its signals.
#pragma once


#include <QObject>
#include <QVariantList>

#include <cef/cef_base.h>

#include <webhost/webhost_global.h>

// Relays browser events from the client handler to the widget side as Qt signals, so neither needs
// to call the other directly. Most events pass through a virtual notify method, which a subclass
// can override.
class WEBHOST_EXPORT QCefPage : public QObject, public CefBaseRefCounted
{
    Q_OBJECT
public:
    QCefPage();
    ~QCefPage() override;

    // One notification per browser event; each emits the matching signal.
    virtual void notifyBrowserCreate();
    virtual bool notifyOpenPopupRequest(const QString &url);
    virtual void notifyAddressChanged(const QString &url);
    virtual void notifyTitleChanged(const QString &title);
    virtual void notifyLoadingChanged(bool isLoading);
    virtual void notifyJsInvokeMsg(const QString &object, const QString &method, const QVariantList &argList);
    virtual void notifyAddEventListnerMsg(const QString &path);
    virtual void notifyRequestShowDevTool();

signals:
    void browserCreate();
    void openPopupRequest(QString url);
    void addressChanged(QString url);
    void titleChanged(QString title);
    void loadingChanged(bool isLoading);
    void jsInvokeMsg(QString object, QString method, QVariantList argList);
    void addEventListnerMsg(QString path);
    void requestShowDevTool();
    // These last three have no notify method: the client handler emits them on the page itself,
    // once the sender's origin has passed.
    void sendMessage(QString message);
    void sendMsg2Native(QString message);
    void jsNotify(int nNotifyType, QString strNotifyMsg);

private:
    // The reference count decides when the object is deleted, so it must not also get a QObject
    // parent that would delete it.
    IMPLEMENT_REFCOUNTING(QCefPage);
};
