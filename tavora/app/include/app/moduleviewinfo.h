// The record with which a feature hands a view to the main window or takes it back.
#pragma once

namespace kxmoduleview {
class IModuleView;
}

// The body of "add_moduleview" and "remove_moduleview": it belongs to the sender and is read
// during the delivery only. The view's object is also a QWidget, except for a view that only
// places widgets of its own; the table keeps it without owning it.
struct ModuleViewInfo
{
    explicit ModuleViewInfo(kxmoduleview::IModuleView *view = nullptr, int moduleId = 0, bool relayoutNeeded = true)
        : view(view)
        , moduleId(moduleId)
        , relayoutNeeded(relayoutNeeded)
    {
    }

    kxmoduleview::IModuleView *view;
    int moduleId;
    // Adding the view re-places the window's own views and runs the layout; false only adds
    // and shows it.
    bool relayoutNeeded;
};
