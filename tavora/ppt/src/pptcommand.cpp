/*
 * Registers the courseware proxy before the mediator, because the mediator's constructor looks it
 * up.
 */
#include <ppt/pptcommand.h>

#include "pptmediator.h"
#include "pptproxy.h"

#include <pulsekit/ifacade.h>

void PPTCommand::excute(INotification *)
{
    m_facade->registerProxy(new PPTProxy);
    m_facade->registerMediator(new PPTMediator);
}
