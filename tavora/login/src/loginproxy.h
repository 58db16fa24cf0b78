// The proxy of the login; its HTTPS login and the join steps come with the login feature.
#pragma once

#include <pulsekit/proxy.h>

class LoginProxy : public Proxy
{
public:
    LoginProxy() : Proxy(QStringLiteral("LoginProxy")) {}
};
