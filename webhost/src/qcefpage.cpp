// The page object's notifications and reference count.
#include <webhost/qcefpage.h>

#include <QDebug>

// Turns plain method calls into Qt signals: each notify method emits one signal with its arguments
// unchanged, so callers need not know who listens, and directly connected slots have run when the
// call returns.
QCefPage::QCefPage()
{
    qDebug() << "+++++++++++++++++++++QCefPage";
}

QCefPage::~QCefPage()
{
    qDebug() << "---------------------QCefPage";
}

void QCefPage::notifyBrowserCreate()
{
    emit browserCreate();
}

bool QCefPage::notifyOpenPopupRequest(const QString &url)
{
    emit openPopupRequest(url);
    // The result is fixed: it is true even with no slot connected, and says nothing of what a
    // listener did.
    return true;
}

void QCefPage::notifyAddressChanged(const QString &url)
{
    emit addressChanged(url);
}

void QCefPage::notifyTitleChanged(const QString &title)
{
    emit titleChanged(title);
}

void QCefPage::notifyLoadingChanged(bool isLoading)
{
    emit loadingChanged(isLoading);
}

void QCefPage::notifyJsInvokeMsg(const QString &object, const QString &method, const QVariantList &argList)
{
    emit jsInvokeMsg(object, method, argList);
}

void QCefPage::notifyAddEventListnerMsg(const QString &path)
{
    emit addEventListnerMsg(path);
}

void QCefPage::notifyRequestShowDevTool()
{
    emit requestShowDevTool();
}

