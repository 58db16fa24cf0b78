// Downloads of a browser: where to save, and progress.
#pragma once

#include <cef/cef_browser.h>
#include <cef/cef_download_item.h>

class CefBeforeDownloadCallback : public virtual CefBaseRefCounted
{
public:
    // downloadPath empty: the default folder and the suggested name; showDialog: the user chooses
    // (starting from downloadPath). A download whose callback is never continued is cancelled.
    virtual void Continue(const CefString &downloadPath, bool showDialog) = 0;
};

class CefDownloadItemCallback : public virtual CefBaseRefCounted
{
public:
    virtual void Cancel() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

class CefDownloadHandler : public virtual CefBaseRefCounted
{
public:
    virtual void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> downloadItem,
                                  const CefString &suggestedName, CefRefPtr<CefBeforeDownloadCallback> callback) = 0;
    virtual void OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem>,
                                   CefRefPtr<CefDownloadItemCallback>)
    {
    }
};
