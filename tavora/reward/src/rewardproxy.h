// The proxy of the rewards; the reward messages come with the reward feature.
#pragma once

#include <pulsekit/proxy.h>

class RewardProxy : public Proxy
{
public:
    RewardProxy() : Proxy(QStringLiteral("RewardProxy")) {}
};
