// Base of every feature proxy: a name and an untyped data pointer.
#pragma once

#include <pulsekit/iproxy.h>
#include <pulsekit/notifier.h>

class PULSEKIT_EXPORT Proxy : public Notifier, public IProxy
{
public:
    explicit Proxy(QString name);
    Proxy(const Proxy &) = default;
    Proxy(Proxy &&) = default;
    Proxy &operator=(const Proxy &) = default;
    Proxy &operator=(Proxy &&) = default;
    ~Proxy() override;

    QString getProxyName() const override;
    void *getData() const override;
    void setData(void *data) override;

protected:
    static const QString PROXY_NAME;

private:
    QString m_proxyName;
    void *m_data = nullptr; // not owned
};
