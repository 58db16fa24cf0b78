// A receiver of notifications in an observer list.
#pragma once

class INotification;

class IObserver
{
public:
    virtual ~IObserver() = default;

    virtual void notifyObserver(INotification *notification) = 0;
};
