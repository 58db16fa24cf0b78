/*
 * Registers a newly made StaticMediator with the facade whenever the command runs.
 */
#include <video/staticcommand.h>

#include "staticmediator.h"

#include <pulsekit/ifacade.h>

void StaticCommand::excute(INotification *)
{
    m_facade->registerMediator(new StaticMediator);
}
