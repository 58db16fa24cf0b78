// The proxy of the settings; the stored settings come with the settings feature.
#pragma once

#include <pulsekit/proxy.h>

class SettingProxy : public Proxy
{
public:
    SettingProxy() : Proxy(QStringLiteral("SettingProxy")) {}
};
