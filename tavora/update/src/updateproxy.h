// The proxy of the update; the update requests come with the update feature.
#pragma once

#include <pulsekit/proxy.h>

class UpdateProxy : public Proxy
{
public:
    UpdateProxy() : Proxy(QStringLiteral("UpdateProxy")) {}
};
