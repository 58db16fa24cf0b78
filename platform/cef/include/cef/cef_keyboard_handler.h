// Key events before the page sees them.
#pragma once

#include <cef/cef_browser.h>

class CefKeyboardHandler : public virtual CefBaseRefCounted
{
public:
    // True consumes the event: the page does not receive it.
    virtual bool OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent &, CefEventHandle, bool *) { return false; }
    virtual bool OnKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent &, CefEventHandle) { return false; }
};
