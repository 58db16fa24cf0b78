// The proxy of the interactions; the interactions' messages come with their feature.
#pragma once

#include <pulsekit/proxy.h>

class InteractiveProxy : public Proxy
{
public:
    InteractiveProxy() : Proxy(QStringLiteral("InteractiveProxy")) {}
};
