/*
 * Each excute call gives the facade a new proxy and mediator and keeps neither pointer.
 */
#include <greenscreen/greenscreencommand.h>

#include "greenscreenmediator.h"
#include "greenscreenproxy.h"

#include <pulsekit/ifacade.h>

void GreenScreenCommand::excute(INotification *)
{
    m_facade->registerProxy(new GreenScreenProxy);
    m_facade->registerMediator(new GreenScreenMediator);
}
