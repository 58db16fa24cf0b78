// Creation, pop-ups and closing of browsers.
#pragma once

#include <cef/cef_browser.h>

class CefClient;

class CefLifeSpanHandler : public virtual CefBaseRefCounted
{
public:
    typedef cef_window_open_disposition_t WindowOpenDisposition;

    // True cancels the pop-up. The target URL is empty: the layer learns it only after the pop-up exists.
    virtual bool OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString &, const CefString &,
                               WindowOpenDisposition, bool, const CefPopupFeatures &, CefWindowInfo &,
                               CefRefPtr<CefClient> &, CefBrowserSettings &, bool *)
    {
        return false;
    }
    virtual void OnAfterCreated(CefRefPtr<CefBrowser>) {}
    // False lets the close go on.
    virtual bool DoClose(CefRefPtr<CefBrowser>) { return false; }
    virtual void OnBeforeClose(CefRefPtr<CefBrowser>) {}
};
