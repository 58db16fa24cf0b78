/*
 * Registers the login's proxy before the mediator, whose constructor looks that proxy up.
 */
#include <login/logincommand.h>

#include "loginmediator.h"
#include "loginproxy.h"

#include <pulsekit/ifacade.h>

void LoginCommand::excute(INotification *)
{
    m_facade->registerProxy(new LoginProxy);
    m_facade->registerMediator(new LoginMediator);
}
