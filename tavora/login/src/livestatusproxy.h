// The proxy of the live status; its live-status messages come with the class life cycle.
#pragma once

#include <pulsekit/proxy.h>

class LiveStatusProxy : public Proxy
{
public:
    LiveStatusProxy() : Proxy(QStringLiteral("LiveStatusProxy")) {}
};
