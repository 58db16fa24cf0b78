// Which pages may talk to native code through the bridge: the program's own local pages and service hosts.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <webhost/webhost_global.h>

class WEBHOST_EXPORT BridgeOrigins
{
public:
    static BridgeOrigins &Instance();

    // Host names whose pages (http and https) are allowed; ".example.com" allows its sub-domains as well.
    void setServiceHosts(const QStringList &hosts);
    QStringList serviceHosts() const;

    // file: and qrc: pages, and pages of the service hosts.
    bool isAllowed(const QString &url) const;

private:
    BridgeOrigins() = default;

    mutable QMutex m_mutex;
    QStringList m_hosts;
};
