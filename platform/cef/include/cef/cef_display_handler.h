// Address, title and console output of a browser.
#pragma once

#include <cef/cef_browser.h>

// Reports to the owner what a browser would show around its page: address, title, status text,
// tooltip, console lines and progress. Every method has a default body that does nothing or
// returns false, so an owner overrides just what it needs.
class CefDisplayHandler : public virtual CefBaseRefCounted
{
public:
    virtual void OnAddressChange(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString &) {}
    virtual void OnTitleChange(CefRefPtr<CefBrowser>, const CefString &) {}
    virtual void OnFullscreenModeChange(CefRefPtr<CefBrowser>, bool) {}
    virtual bool OnTooltip(CefRefPtr<CefBrowser>, CefString &) { return false; }
    virtual void OnStatusMessage(CefRefPtr<CefBrowser>, const CefString &) {}
    virtual bool OnConsoleMessage(CefRefPtr<CefBrowser>, cef_log_severity_t, const CefString &, const CefString &,
                                  int)
    {
        return false;
    }
    virtual void OnLoadingProgressChange(CefRefPtr<CefBrowser>, double) {}
};
