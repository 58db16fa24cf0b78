/*
 * Registers a new PlayerProxy and PlayerMediator with the facade when the command runs.
 */
#include <player/playercommand.h>

#include "playermediator.h"
#include "playerproxy.h"

#include <pulsekit/ifacade.h>

void PlayerCommand::excute(INotification *)
{
    m_facade->registerProxy(new PlayerProxy);
    m_facade->registerMediator(new PlayerMediator);
}
