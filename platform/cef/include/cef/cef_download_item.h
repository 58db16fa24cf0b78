// A download as the download handler sees it.
#pragma once

#include <cef/cef_base.h>
#include <cef/cef_types.h>

// Gives a read-only view of one download: its state, byte counts, names and id. It has no way to
// steer the transfer; pausing, resuming and cancelling go through the CefDownloadItemCallback that
// OnDownloadUpdated passes beside it.
class CEF_EXPORT CefDownloadItem : public virtual CefBaseRefCounted
{
public:
    virtual bool IsValid() = 0;
    virtual bool IsInProgress() = 0;
    virtual bool IsComplete() = 0;
    virtual bool IsCanceled() = 0;
    virtual int GetPercentComplete() = 0;
    virtual int64 GetTotalBytes() = 0;
    virtual int64 GetReceivedBytes() = 0;
    virtual CefString GetFullPath() = 0;
    virtual uint32 GetId() = 0;
    virtual CefString GetURL() = 0;
    virtual CefString GetSuggestedFileName() = 0;
    virtual CefString GetMimeType() = 0;
};
