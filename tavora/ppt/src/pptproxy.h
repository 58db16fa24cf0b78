// The proxy of the courseware; its whiteboard and page traffic come with the courseware feature.
#pragma once

#include <pulsekit/proxy.h>

class PPTProxy : public Proxy
{
public:
    PPTProxy() : Proxy(QStringLiteral("PPTProxy")) {}
};
