// What the main window offers the application mediator for the features' module views.
#pragma once

#include <app/moduleviewinfo.h>

class IWidgetContainer
{
public:
    virtual ~IWidgetContainer() = default;
    // Keeps the record's view under its id, shows it and, when the record asks, lays out anew;
    // returns the view.
    virtual kxmoduleview::IModuleView *addModuleView(ModuleViewInfo *info) = 0;
    // Hides every view of the id and forgets them.
    virtual void removeModuleViews(int moduleId) = 0;
    // Hides the record's view and forgets it under its id.
    virtual void removeModuleView(ModuleViewInfo *info) = 0;
};
