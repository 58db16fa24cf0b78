// Context menus of a page: what was clicked, and the handler that may change or suppress the menu.
#pragma once

#include <cef/cef_base.h>
#include <cef/cef_browser.h>
#include <cef/cef_frame.h>
#include <cef/cef_menu_model.h>

class CefContextMenuParams : public virtual CefBaseRefCounted
{
public:
    typedef cef_context_menu_type_flags_t TypeFlags;
    typedef cef_context_menu_media_type_t MediaType;

    virtual int GetXCoord() = 0;
    virtual int GetYCoord() = 0;
    virtual TypeFlags GetTypeFlags() = 0;
    virtual CefString GetLinkUrl() = 0;
    virtual CefString GetSourceUrl() = 0;
    virtual CefString GetPageUrl() = 0;
    virtual CefString GetFrameUrl() = 0;
    virtual MediaType GetMediaType() = 0;
    virtual CefString GetSelectionText() = 0;
    virtual bool IsEditable() = 0;
};

class CefContextMenuHandler : public virtual CefBaseRefCounted
{
public:
    typedef cef_event_flags_t EventFlags;

    // An empty model after this call shows no menu.
    virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                     CefRefPtr<CefMenuModel>)
    {
    }
    virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                      int, EventFlags)
    {
        return false;
    }
    virtual void OnContextMenuDismissed(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) {}
};
