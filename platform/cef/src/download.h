// Downloads: the item the download handler sees and the callbacks that decide where it is saved.
#pragma once

#include <QPointer>
#include <QWebEngineDownloadItem>

#include <cef/cef_download_handler.h>

class QWidget;

namespace cefimpl {

class DownloadItem : public CefDownloadItem
{
public:
    explicit DownloadItem(QWebEngineDownloadItem *item) : m_item(item) {}

    bool IsValid() override { return !m_item.isNull(); }
    bool IsInProgress() override;
    bool IsComplete() override;
    bool IsCanceled() override;
    int GetPercentComplete() override;
    int64 GetTotalBytes() override { return m_item ? m_item->totalBytes() : 0; }
    int64 GetReceivedBytes() override { return m_item ? m_item->receivedBytes() : 0; }
    CefString GetFullPath() override;
    uint32 GetId() override { return m_item ? m_item->id() : 0; }
    CefString GetURL() override;
    CefString GetSuggestedFileName() override;
    CefString GetMimeType() override;

private:
    QPointer<QWebEngineDownloadItem> m_item;
    IMPLEMENT_REFCOUNTING(DownloadItem);
};

// The engine needs the answer while it announces the download: Continue must be called from within
// OnBeforeDownload, else the download is cancelled.
class BeforeDownloadCallback : public CefBeforeDownloadCallback
{
public:
    BeforeDownloadCallback(QWebEngineDownloadItem *item, QWidget *dialogParent);

    void Continue(const CefString &downloadPath, bool showDialog) override;
    bool accepted() const { return m_accepted; }
    void expire() { m_expired = true; }

private:
    QPointer<QWebEngineDownloadItem> m_item;
    QPointer<QWidget> m_dialogParent;
    bool m_decided = false;
    bool m_accepted = false;
    bool m_expired = false;
    IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

class DownloadItemCallback : public CefDownloadItemCallback
{
public:
    explicit DownloadItemCallback(QWebEngineDownloadItem *item) : m_item(item) {}
    void Cancel() override
    {
        if (m_item)
            m_item->cancel();
    }
    void Pause() override
    {
        if (m_item)
            m_item->pause();
    }
    void Resume() override
    {
        if (m_item)
            m_item->resume();
    }

private:
    QPointer<QWebEngineDownloadItem> m_item;
    IMPLEMENT_REFCOUNTING(DownloadItemCallback);
};

} // namespace cefimpl
