// What a context menu was opened on, from the engine's context-menu data.
#pragma once

#include <cef/cef_context_menu_handler.h>

namespace cefimpl {

class ContextMenuParams : public CefContextMenuParams
{
public:
    int x = 0;
    int y = 0;
    int typeFlags = CM_TYPEFLAG_NONE;
    CefString linkUrl;
    CefString sourceUrl;
    CefString pageUrl;
    CefString frameUrl;
    MediaType mediaType = CM_MEDIATYPE_NONE;
    CefString selectionText;
    bool editable = false;

    int GetXCoord() override { return x; }
    int GetYCoord() override { return y; }
    TypeFlags GetTypeFlags() override { return TypeFlags(typeFlags); }
    CefString GetLinkUrl() override { return linkUrl; }
    CefString GetSourceUrl() override { return sourceUrl; }
    CefString GetPageUrl() override { return pageUrl; }
    CefString GetFrameUrl() override { return frameUrl; }
    MediaType GetMediaType() override { return mediaType; }
    CefString GetSelectionText() override { return selectionText; }
    bool IsEditable() override { return editable; }

    IMPLEMENT_REFCOUNTING(ContextMenuParams);
};

} // namespace cefimpl
