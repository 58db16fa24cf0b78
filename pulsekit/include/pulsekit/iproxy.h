// A feature's data and service object, found by name through the facade.
#pragma once

#include <QString>

class IProxy
{
public:
    virtual ~IProxy() = default;

    virtual QString getProxyName() const = 0;
    virtual void *getData() const = 0;
    virtual void setData(void *data) = 0;
};
