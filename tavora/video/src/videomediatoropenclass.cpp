#include "videomediatoropenclass.h"

#include "videoproxy.h"

VideoMediatorOpenClass::VideoMediatorOpenClass()
    : Mediator(QStringLiteral("VideoMediatorOpenClass"))
    , m_pProxy(new VideoProxy)
{
}

VideoMediatorOpenClass::~VideoMediatorOpenClass()
{
    delete m_pProxy;
}

void VideoMediatorOpenClass::handleNotification(INotification *)
{
}
