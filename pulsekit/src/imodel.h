// The registry of proxies by name.
#pragma once

#include <QString>

class IProxy;

class IModel
{
public:
    virtual ~IModel() = default;

    // A null proxy or a name already in use is ignored.
    virtual void registerProxy(IProxy *proxy) = 0;
    // Returns null for an unknown name.
    virtual IProxy *retrieveProxy(const QString &proxyName) = 0;
    virtual bool hasProxy(const QString &proxyName) = 0;
    virtual void removeProxy(const QString &proxyName) = 0;
};
