// The proxy of the chat; its messages come with the chat feature.
#pragma once

#include <pulsekit/proxy.h>

class ChatProxy : public Proxy
{
public:
    ChatProxy() : Proxy(QStringLiteral("ChatProxy")) {}
};
