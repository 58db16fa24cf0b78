// The proxy of the cloud disk; its requests come with the cloud-disk feature.
#pragma once

#include <pulsekit/proxy.h>

class CloudDiskProxy : public Proxy
{
public:
    CloudDiskProxy() : Proxy(QStringLiteral("CloudDiskProxy")) {}
};
