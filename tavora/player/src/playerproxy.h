// The proxy of the media players; the player messages come with the player feature.
#pragma once

#include <pulsekit/proxy.h>

class PlayerProxy : public Proxy
{
public:
    PlayerProxy() : Proxy(QStringLiteral("PlayerProxy")) {}
};
