// The view a mediator presents; the framework only names it, programs define it.
#pragma once

class IViewComponent
{
public:
    virtual ~IViewComponent() = default;
};
