// The interface of a feature view that the main window places by its class-type layout.
#pragma once

#include <corekit/corekit_global.h>

namespace kxmoduleview {

// Mixed into a view next to its widget base (widget first). The main window finds the widget
// with a dynamic cast; views are deleted through their widget side, never through this interface.
class COREKIT_EXPORT IModuleView
{
public:
    // The rectangle, in main-window coordinates, that the layout assigns to the view; the view
    // chooses what to do with it (move, take the geometry, or ignore it).
    virtual void setViewGeometry(int x, int y, int width, int height) = 0;

protected:
    IModuleView() = default;
    IModuleView(const IModuleView &) = default;
    IModuleView(IModuleView &&) = default;
    IModuleView &operator=(const IModuleView &) = default;
    IModuleView &operator=(IModuleView &&) = default;
    ~IModuleView() = default;
};

} // namespace kxmoduleview
