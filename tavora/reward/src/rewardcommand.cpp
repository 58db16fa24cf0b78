/*
 * Registers a new reward proxy, then a new reward mediator, with the facade.
 */
#include <reward/rewardcommand.h>

#include "rewardmediator.h"
#include "rewardproxy.h"

#include <pulsekit/ifacade.h>

void RewardCommand::excute(INotification *)
{
    m_facade->registerProxy(new RewardProxy);
    m_facade->registerMediator(new RewardMediator);
}
