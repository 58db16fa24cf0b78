// A feature's presenter: names the notifications it wants and handles them.
#pragma once

#include <QMultiMap>
#include <QString>

class INotification;
class IViewComponent;

class IMediator
{
public:
    virtual ~IMediator() = default;

    virtual IViewComponent *getViewComponent() const = 0;
    virtual void setViewComponent(IViewComponent *viewComponent) = 0;
    virtual QString getMediatorName() const = 0;
    // Priority -> notification name; ascending priority, equal priorities newest first.
    virtual const QMultiMap<int, QString> &getListNotificationInterests() const = 0;
    virtual void handleNotification(INotification *notification) = 0;
};
