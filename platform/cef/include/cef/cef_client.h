// A browser's client: hands out its handlers and receives the renderer side's process messages.
#pragma once

#include <cef/cef_context_menu_handler.h>
#include <cef/cef_display_handler.h>
#include <cef/cef_download_handler.h>
#include <cef/cef_drag_handler.h>
#include <cef/cef_keyboard_handler.h>
#include <cef/cef_life_span_handler.h>
#include <cef/cef_load_handler.h>
#include <cef/cef_permission_handler.h>
#include <cef/cef_render_handler.h>
#include <cef/cef_request_handler.h>

// Handlers this layer knows only by name: without one the engine's default behaviour applies.
class CefDialogHandler : public virtual CefBaseRefCounted
{
};
class CefFindHandler : public virtual CefBaseRefCounted
{
};
class CefFocusHandler : public virtual CefBaseRefCounted
{
};
class CefJSDialogHandler : public virtual CefBaseRefCounted
{
};

class CefClient : public virtual CefBaseRefCounted
{
public:
    virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
    virtual CefRefPtr<CefDialogHandler> GetDialogHandler() { return nullptr; }
    virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
    virtual CefRefPtr<CefDownloadHandler> GetDownloadHandler() { return nullptr; }
    virtual CefRefPtr<CefDragHandler> GetDragHandler() { return nullptr; }
    virtual CefRefPtr<CefFindHandler> GetFindHandler() { return nullptr; }
    virtual CefRefPtr<CefFocusHandler> GetFocusHandler() { return nullptr; }
    virtual CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() { return nullptr; }
    virtual CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() { return nullptr; }
    virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
    virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
    virtual CefRefPtr<CefPermissionHandler> GetPermissionHandler() { return nullptr; }
    virtual CefRefPtr<CefRenderHandler> GetRenderHandler() { return nullptr; }
    virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }

    // frame: the sending frame, whose GetURL is the address of the document that sent the message
    // (taken when it was sent). True when the message was handled.
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefProcessId,
                                          CefRefPtr<CefProcessMessage>)
    {
        return false;
    }
};
