#include "updatemediator.h"

#include <app/appnotifications.h>
#include <app/notify.h>
#include <update/updatenotifications.h>

#include <corekit/corekit.h>

#include <QTimer>

UpdateMediator::UpdateMediator()
    : Mediator(QStringLiteral("UpdateMedia"))
{
    appendNotification(notify::nameOf<notify::AppInit>(), 0);
}

void UpdateMediator::handleNotification(INotification *notification)
{
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("UpdateMediator::handleNotification"), notification->getName()});
    // As a check that finds no update answers: later, once every feature has seen "app_init"
    // (the login takes its domains from it before it may log in by itself).
    if (notify::is<notify::AppInit>(notification))
        QTimer::singleShot(0, [] { notify::send<notify::DoLogin>(); });
}
