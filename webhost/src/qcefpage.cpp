// The page object's notifications and reference count.
#include <webhost/qcefpage.h>

#include <QDebug>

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

void QCefPage::AddRef() const
{
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

bool QCefPage::Release() const
{
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
        return true;
    }
    return false;
}

bool QCefPage::HasOneRef() const
{
    return m_refCount.load(std::memory_order_acquire) == 1;
}

bool QCefPage::HasAtLeastOneRef() const
{
    return m_refCount.load(std::memory_order_acquire) != 0;
}
