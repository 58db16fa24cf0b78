// The single entry point of the framework: notifications, mediators, commands and proxies.
#pragma once

#include <pulsekit/inotifier.h>
#include <pulsekit/pulsekit_global.h>

// Forward declarations are enough, as the interface handles these types only through pointers.
class ICommand;
class IMediator;
class INotification;
class IProxy;

class PULSEKIT_EXPORT IFacade : public INotifier
{
public:
    // The destructor and the copy operations would suppress the implicit moves, and any declared
    // constructor suppresses the default one, so all six are spelled out.
    IFacade() = default;
    IFacade(const IFacade &) = default;
    IFacade(IFacade &&) = default;
    IFacade &operator=(const IFacade &) = default;
    IFacade &operator=(IFacade &&) = default;
    ~IFacade() override = default;

    // Declared pure again, so a concrete facade has to provide it. The body carries no type, so
    // sender and receiver must agree on what it points to.
    void sendNotification(const QString &name, void *body) override = 0;
    virtual void notifyObservers(INotification *notification) = 0;

    virtual void registerMediator(IMediator *mediator) = 0;
    virtual IMediator *retrieveMediator(const QString &mediatorName) = 0;
    virtual bool hasMediator(const QString &mediatorName) = 0;
    virtual void removeMediator(const QString &mediatorName) = 0;

    // A command is filed under the notification name given here, whereas mediators and proxies are
    // registered without a separate name.
    virtual void registerCommand(const QString &notificationName, ICommand *command) = 0;
    virtual bool hasCommand(const QString &notificationName) = 0;
    virtual void removeCommand(const QString &notificationName) = 0;

    virtual void registerProxy(IProxy *proxy) = 0;
    virtual IProxy *retrieveProxy(const QString &proxyName) = 0;
    virtual bool hasProxy(const QString &proxyName) = 0;
    virtual void removeProxy(const QString &proxyName) = 0;
};
