// A frame of a browser: loads URLs and HTML text and runs script in its document.
#pragma once

#include <cef/cef_base.h>
#include <cef/cef_types.h>

class CefBrowser;

class CEF_EXPORT CefFrame : public virtual CefBaseRefCounted
{
public:
    // False once the browser has closed.
    virtual bool IsValid() = 0;
    virtual void LoadURL(const CefString &url) = 0;
    // Shows the HTML text as the frame's document under the given URL.
    virtual void LoadString(const CefString &stringVal, const CefString &url) = 0;
    virtual void ExecuteJavaScript(const CefString &code, const CefString &scriptUrl, int startLine) = 0;
    virtual bool IsMain() = 0;
    virtual bool IsFocused() = 0;
    virtual CefString GetName() = 0;
    virtual int64 GetIdentifier() = 0;
    virtual CefRefPtr<CefFrame> GetParent() = 0;
    virtual CefString GetURL() = 0;
    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
};
