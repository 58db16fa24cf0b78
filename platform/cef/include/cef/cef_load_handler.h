// Loading state and load errors of a browser's frames.
#pragma once

#include <cef/cef_browser.h>

class CefLoadHandler : public virtual CefBaseRefCounted
{
public:
    typedef cef_errorcode_t ErrorCode;
    typedef cef_transition_type_t TransitionType;

    virtual void OnLoadingStateChange(CefRefPtr<CefBrowser>, bool, bool, bool) {}
    virtual void OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, TransitionType) {}
    virtual void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int) {}
    // errorText is the engine's short name of the error, such as "ERR_CONNECTION_REFUSED".
    virtual void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, ErrorCode, const CefString &,
                             const CefString &)
    {
    }
};
