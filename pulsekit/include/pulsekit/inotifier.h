// Something that can send notifications through the facade.
#pragma once

#include <QString>

class INotifier
{
public:
    virtual ~INotifier() = default;

    virtual void sendNotification(const QString &name, void *body) = 0;
};
