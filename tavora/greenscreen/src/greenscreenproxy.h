// The proxy of the green screen; its settings come with the green-screen feature.
#pragma once

#include <pulsekit/proxy.h>

class GreenScreenProxy : public Proxy
{
public:
    GreenScreenProxy() : Proxy(QStringLiteral("GreenScreenProxy")) {}
};
