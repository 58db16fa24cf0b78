// Hands a view of the login or the live status to the main window, or takes it back, with the flag 1.
#pragma once

#include <app/appnotifications.h>
#include <app/notify.h>

template <class View>
void sendModuleView(bool add, View *view, int moduleId)
{
    ModuleViewInfo info(view, moduleId, true);
    if (add)
        notify::send<notify::AddModuleView>(&info);
    else
        notify::send<notify::RemoveModuleView>(&info);
}
