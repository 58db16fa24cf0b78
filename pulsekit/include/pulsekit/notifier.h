// Base of mediators, proxies and commands: sends through the library's facade.
#pragma once

#include <pulsekit/inotifier.h>
#include <pulsekit/pulsekit_global.h>

class IFacade;

class PULSEKIT_EXPORT Notifier : public INotifier
{
public:
    Notifier();
    Notifier(const Notifier &) = default;
    Notifier(Notifier &&) = default;
    Notifier &operator=(const Notifier &) = default;
    Notifier &operator=(Notifier &&) = default;
    ~Notifier() override = default;

    void sendNotification(const QString &name, void *body) override;

protected:
    IFacade *m_facade; // not owned
};
