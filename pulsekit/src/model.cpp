/*
 * Maps names to proxies for the whole process without owning them: removal only forgets the
 * pointer.
 */
#include "model.h"

#include <pulsekit/iproxy.h>

Model *Model::getInstance()
{
    static Model *instance = new Model;
    return instance;
}

void Model::registerProxy(IProxy *proxy)
{
    if (!proxy)
        return;
    // The name is read once here; it stays the key for lookup and removal even if the proxy later
    // reports another.
    const QString name = proxy->getProxyName();
    if (m_proxyMap.contains(name))
        return; // the first proxy under a name stays
    m_proxyMap.insert(name, proxy);
}

IProxy *Model::retrieveProxy(const QString &proxyName)
{
    return m_proxyMap.value(proxyName, nullptr);
}

bool Model::hasProxy(const QString &proxyName)
{
    return m_proxyMap.contains(proxyName);
}

void Model::removeProxy(const QString &proxyName)
{
    m_proxyMap.remove(proxyName);
}
