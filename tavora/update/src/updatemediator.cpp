#include "updatemediator.h"

#include <app/appnotifications.h>
#include <app/notify.h>
#include <update/updatenotifications.h>

#include <corekit/corekit.h>

UpdateMediator::UpdateMediator()
    : Mediator(QStringLiteral("UpdateMedia"))
{
    appendNotification(notify::nameOf<notify::AppInit>(), 0);
}

void UpdateMediator::handleNotification(INotification *notification)
{
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("UpdateMediator::handleNotification"), notification->getName()});
    if (notify::is<notify::AppInit>(notification))
        notify::send<notify::DoLogin>();
}
