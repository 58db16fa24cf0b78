/*
 * Builds the application mediator and registers it; the notification goes unread.
 */
#include "applicationcommand.h"

#include "applicatinmediator.h"

#include <pulsekit/ifacade.h>

void ApplicationCommand::excute(INotification *)
{
    m_facade->registerMediator(new ApplicatinMediator);
}
