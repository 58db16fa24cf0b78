/*
 * Puts a new VideoMediator into the facade on each execution.
 */
#include <video/videocommand.h>

#include "videomediator.h"

#include <pulsekit/ifacade.h>

void VideoCommand::excute(INotification *)
{
    m_facade->registerMediator(new VideoMediator);
}
