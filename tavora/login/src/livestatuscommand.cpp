/*
 * Registers the proxy before the mediator, whose constructor looks it up by name.
 */
#include <login/livestatuscommand.h>

#include "livestatusmediator.h"
#include "livestatusproxy.h"

#include <pulsekit/ifacade.h>

void LiveStatusCommand::excute(INotification *)
{
    m_facade->registerProxy(new LiveStatusProxy);
    m_facade->registerMediator(new LiveStatusMediator);
}
