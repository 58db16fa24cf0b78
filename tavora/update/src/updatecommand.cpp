/*
 * Registers the update's proxy before its mediator, whose constructor looks that proxy up.
 */
#include <update/updatecommand.h>

#include "updatemediator.h"
#include "updateproxy.h"

#include <pulsekit/ifacade.h>

void UpdateCommand::excute(INotification *)
{
    m_facade->registerProxy(new UpdateProxy);
    m_facade->registerMediator(new UpdateMediator);
}
