#include "videomediator1v6.h"

#include "kxvideoframe.h"

#include <QMetaType>

VideoMediator1V6::VideoMediator1V6(const QString &mediatorName)
    : VideoMediatorTyped(mediatorName)
{
    qRegisterMetaType<KXVideoFrame>("KXVideoFrame");
}

void VideoMediator1V6::handleNotification(INotification *)
{
}
