// What a windowless browser asks of its owner: view size, screen data, painted frames and cursors.
#pragma once

#include <vector>

#include <cef/cef_base.h>
#include <cef/cef_browser.h>
#include <cef/cef_types.h>

class CefAccessibilityHandler : public virtual CefBaseRefCounted
{
};

// Data of a drag that starts in the page; this layer never starts one.
class CefDragData : public virtual CefBaseRefCounted
{
};

class CefRenderHandler : public virtual CefBaseRefCounted
{
public:
    typedef cef_cursor_type_t CursorType;
    typedef cef_drag_operations_mask_t DragOperation;
    typedef cef_drag_operations_mask_t DragOperationsMask;
    typedef cef_paint_element_type_t PaintElementType;
    typedef std::vector<CefRect> RectList;

    virtual CefRefPtr<CefAccessibilityHandler> GetAccessibilityHandler() { return nullptr; }
    virtual bool GetRootScreenRect(CefRefPtr<CefBrowser>, CefRect &) { return false; }
    virtual void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect &rect) = 0;
    virtual bool GetScreenPoint(CefRefPtr<CefBrowser>, int, int, int &, int &) { return false; }
    virtual bool GetScreenInfo(CefRefPtr<CefBrowser>, CefScreenInfo &) { return false; }
    virtual void OnPopupShow(CefRefPtr<CefBrowser>, bool) {}
    virtual void OnPopupSize(CefRefPtr<CefBrowser>, const CefRect &) {}
    // buffer: width * height * 4 bytes, BGRA in memory (Qt's ARGB32), rows top to bottom.
    virtual void OnPaint(CefRefPtr<CefBrowser> browser, PaintElementType type, const RectList &dirtyRects,
                         const void *buffer, int width, int height) = 0;
    virtual void OnAcceleratedPaint(CefRefPtr<CefBrowser>, PaintElementType, const RectList &, void *) {}
    virtual void OnCursorChange(CefRefPtr<CefBrowser>, CefCursorHandle, CursorType, const CefCursorInfo &) {}
    virtual bool StartDragging(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, DragOperationsMask, int, int)
    {
        return false;
    }
    virtual void UpdateDragCursor(CefRefPtr<CefBrowser>, DragOperation) {}
    virtual void OnScrollOffsetChanged(CefRefPtr<CefBrowser>, double, double) {}
    virtual void OnImeCompositionRangeChanged(CefRefPtr<CefBrowser>, const CefRange &, const RectList &) {}
    virtual void OnTextSelectionChanged(CefRefPtr<CefBrowser>, const CefString &, const CefRange &) {}
};
