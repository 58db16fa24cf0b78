/*
 * Registers the proxy before the mediator, whose constructor looks it up.
 */
#include <chat/chatcommand.h>

#include "chatmediator.h"
#include "chatproxy.h"

#include <pulsekit/ifacade.h>

void ChatCommand::excute(INotification *)
{
    m_facade->registerProxy(new ChatProxy);
    m_facade->registerMediator(new ChatMediator);
}
