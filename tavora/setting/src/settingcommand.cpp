/*
 * Executing the command hands the facade a new proxy, then a new mediator.
 */
#include <setting/settingcommand.h>

#include "settingmediator.h"
#include "settingproxy.h"

#include <pulsekit/ifacade.h>

void SettingCommand::excute(INotification *)
{
    m_facade->registerProxy(new SettingProxy);
    m_facade->registerMediator(new SettingMediator);
}
