// The bridge's origin rule.
#include <webhost/bridgeorigins.h>

#include <QMutexLocker>
#include <QUrl>

// Holds one list of service hosts for the whole process and tests page addresses against it. Hosts
// are normalised when stored, so the test can compare plain lower-case text; the mutex guards the
// list alone.
BridgeOrigins &BridgeOrigins::Instance()
{
    static BridgeOrigins instance;
    return instance;
}

void BridgeOrigins::setServiceHosts(const QStringList &hosts)
{
    QStringList cleaned;
    for (const QString &h : hosts) {
        const QString host = h.trimmed().toLower();
        // A lone dot would act as a suffix and match a host written with a trailing dot.
        if (!host.isEmpty() && host != QLatin1String("."))
            cleaned << host;
    }
    QMutexLocker lock(&m_mutex);
    m_hosts = cleaned;
}

QStringList BridgeOrigins::serviceHosts() const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts;
}

bool BridgeOrigins::isAllowed(const QString &url) const
{
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
        return true;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString host = u.host().toLower();
    if (host.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    for (const QString &allowed : m_hosts) {
        if (allowed.startsWith('.')) {
            // The suffix keeps its dot: ".example.com" admits "example.com" and "a.example.com",
            // but not "badexample.com".
            if (host == allowed.mid(1) || host.endsWith(allowed))
                return true;
        } else if (host == allowed) {
            return true;
        }
    }
    return false;
}
