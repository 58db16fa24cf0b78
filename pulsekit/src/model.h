// The process-wide model: proxies by name.
#pragma once

#include <QMap>

#include "imodel.h"

// Keeps raw proxy pointers, so an owner should remove its proxy before deleting it.
class Model : public IModel
{
public:
    static Model *getInstance();

    void registerProxy(IProxy *proxy) override;
    IProxy *retrieveProxy(const QString &proxyName) override;
    bool hasProxy(const QString &proxyName) override;
    void removeProxy(const QString &proxyName) override;

private:
    // Private, so that getInstance is the one way to obtain the object.
    Model() = default;

    QMap<QString, IProxy *> m_proxyMap; // not owned
};
