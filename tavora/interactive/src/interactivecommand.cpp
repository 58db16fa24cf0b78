/*
 * Registers the interaction proxy before the mediator, whose constructor looks the proxy up by
 * name.
 */
#include <interactive/interactivecommand.h>

#include "interactivemediator.h"
#include "interactiveproxy.h"

#include <pulsekit/ifacade.h>

void InteractiveCommand::excute(INotification *)
{
    m_facade->registerProxy(new InteractiveProxy);
    m_facade->registerMediator(new InteractiveMediator);
}
