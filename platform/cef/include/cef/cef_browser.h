// A browser and its host: creation, frames, process messages, size, visibility, input and closing.
#pragma once

#include <vector>

#include <cef/cef_base.h>
#include <cef/cef_frame.h>
#include <cef/cef_process_message.h>
#include <cef/cef_types.h>

class CefBrowserHost;
class CefClient;
class CefRequestContext;

class CEF_EXPORT CefBrowser : public virtual CefBaseRefCounted
{
public:
    virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
    virtual bool CanGoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual bool IsLoading() = 0;
    virtual void Reload() = 0;
    virtual void StopLoad() = 0;
    virtual int GetIdentifier() = 0;
    virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
    virtual bool IsPopup() = 0;
    virtual bool HasDocument() = 0;
    virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
    // Delivers the message to the renderer side of the browser's pages (PID_RENDERER only).
    virtual bool SendProcessMessage(CefProcessId targetProcess, CefRefPtr<CefProcessMessage> message) = 0;
};

class CEF_EXPORT CefBrowserHost : public virtual CefBaseRefCounted
{
public:
    typedef cef_mouse_button_type_t MouseButtonType;
    typedef cef_paint_element_type_t PaintElementType;

    // Asks for a new browser; it arrives later through the client's OnAfterCreated. False when refused
    // (engine not initialised, or windowless rendering asked for but not enabled in the settings).
    static bool CreateBrowser(const CefWindowInfo &windowInfo, CefRefPtr<CefClient> client, const CefString &url,
                              const CefBrowserSettings &settings, CefRefPtr<CefRequestContext> requestContext);

    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
    // Closes the browser: DoClose and OnBeforeClose follow. forceClose skips the page's unload handlers.
    virtual void CloseBrowser(bool forceClose) = 0;
    virtual void SetFocus(bool focus) = 0;
    // The browser's own native window; kNullWindowHandle for a windowless browser.
    virtual CefWindowHandle GetWindowHandle() = 0;
    virtual CefWindowHandle GetOpenerWindowHandle() = 0;
    virtual CefRefPtr<CefClient> GetClient() = 0;
    virtual double GetZoomLevel() = 0;
    virtual void SetZoomLevel(double zoomLevel) = 0;
    virtual bool IsWindowRenderingDisabled() = 0;
    // Windowless browsers: the render handler's view rectangle or screen information changed.
    virtual void WasResized() = 0;
    virtual void WasHidden(bool hidden) = 0;
    virtual void NotifyScreenInfoChanged() = 0;
    virtual void Invalidate(PaintElementType type) = 0;
    virtual void SendKeyEvent(const CefKeyEvent &event) = 0;
    virtual void SendMouseClickEvent(const CefMouseEvent &event, MouseButtonType type, bool mouseUp,
                                     int clickCount) = 0;
    virtual void SendMouseMoveEvent(const CefMouseEvent &event, bool mouseLeave) = 0;
    virtual void SendMouseWheelEvent(const CefMouseEvent &event, int deltaX, int deltaY) = 0;
    virtual void SendFocusEvent(bool setFocus) = 0;
    virtual void SendCaptureLostEvent() = 0;
    virtual void ImeCommitText(const CefString &text, const CefRange &replacementRange, int relativeCursorPos) = 0;
    virtual void ImeCancelComposition() = 0;
    virtual int GetWindowlessFrameRate() = 0;
    virtual void SetWindowlessFrameRate(int frameRate) = 0;
};

// Only the global request context exists in this layer.
class CEF_EXPORT CefRequestContext : public virtual CefBaseRefCounted
{
};
