// The registry of observers by notification name and of mediators by name.
#pragma once

#include <QString>

class IMediator;
class INotification;
class IObserver;

class IView
{
public:
    virtual ~IView() = default;

    // Lower priorities are called first; among equal ones the newest comes first. An observer
    // already in the name's list is not added again.
    virtual void registerObserver(IObserver *observer, const QString &notificationName, int priority) = 0;
    // Drops all observers of the name, commands included, not a single one.
    virtual void removeObserver(const QString &notificationName) = 0;
    virtual void notifyObservers(INotification *notification) = 0;
    virtual void registerMediator(IMediator *mediator) = 0;
    virtual IMediator *retrieveMediator(const QString &mediatorName) = 0;
    virtual bool hasMediator(const QString &mediatorName) = 0;
    virtual void removeMediator(const QString &mediatorName) = 0;
};
