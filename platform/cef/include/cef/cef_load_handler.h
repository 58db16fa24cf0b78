// Loading state and load errors of a browser's frames.
#pragma once

#include <cef/cef_browser.h>

class CefLoadHandler : public virtual CefBaseRefCounted
{
public:
    typedef cef_errorcode_t ErrorCode;
    typedef cef_transition_type_t TransitionType;

    virtual void OnLoadingStateChange(CefRefPtr<CefBrowser>, bool, bool, bool) {}
    // The main frame holds a new document: the answer to its load has come (or its error page).
    virtual void OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, TransitionType) {}
    virtual void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int) {}
    // errorText is the engine's short name of the error, such as "ERR_CONNECTION_REFUSED". A main frame
    // that the server answered with an error status (400 or above) ends here too, with
    // ERR_HTTP_RESPONSE_CODE_FAILURE: the engine does not tell which status it was.
    virtual void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, ErrorCode, const CefString &,
                             const CefString &)
    {
    }
};
