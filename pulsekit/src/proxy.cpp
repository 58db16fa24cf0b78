/*
 * Stores a name and a raw data pointer; an empty name becomes PROXY_NAME, and setData does not
 * free the previous pointer.
 */
#include <pulsekit/proxy.h>

const QString Proxy::PROXY_NAME = QStringLiteral("Proxy");

Proxy::Proxy(QString name)
    : m_proxyName(name.isEmpty() ? PROXY_NAME : std::move(name))
{
}

Proxy::~Proxy() = default;

QString Proxy::getProxyName() const { return m_proxyName; }
void *Proxy::getData() const { return m_data; }
void Proxy::setData(void *data) { m_data = data; }
