// Drags entering a browser.
#pragma once

#include <vector>

#include <cef/cef_browser.h>
#include <cef/cef_render_handler.h>

// Tells an owner about drags that enter the browser and about the regions of a page marked as
// draggable or not. Both handler methods have defaults, and OnDragEnter answers false unless
// overridden.
struct CefDraggableRegion
{
    CefRect bounds;
    int draggable = 0;
};

class CefDragHandler : public virtual CefBaseRefCounted
{
public:
    typedef cef_drag_operations_mask_t DragOperationsMask;

    virtual bool OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, DragOperationsMask) { return false; }
    virtual void OnDraggableRegionsChanged(CefRefPtr<CefBrowser>, const std::vector<CefDraggableRegion> &) {}
};
