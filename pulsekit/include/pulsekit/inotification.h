// A named notification with an untyped body that the sender keeps owning.
#pragma once

#include <QString>

class INotification
{
public:
    virtual ~INotification() = default;

    virtual const QString &getName() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual void *getBody() const = 0;
    virtual void setBody(void *body) = 0;
    virtual QString getType() const = 0;
    virtual void setType(const QString &type) = 0;
};
