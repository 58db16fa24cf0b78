/*
 * Each run creates a new proxy and mediator and hands both to the facade.
 */
#include <clouddisk/clouddiskcommand.h>

#include "clouddiskmediator.h"
#include "clouddiskproxy.h"

#include <pulsekit/ifacade.h>

void CloudDiskCommand::excute(INotification *)
{
    m_facade->registerProxy(new CloudDiskProxy);
    m_facade->registerMediator(new CloudDiskMediator);
}
