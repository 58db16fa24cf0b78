// The process-wide view: observer lists by notification name, mediators by name.
#pragma once

#include <QMap>

#include <list>
#include <map>

#include "iview.h"

class View : public IView
{
public:
    static View *getInstance();

    void registerObserver(IObserver *observer, const QString &notificationName, int priority) override;
    void removeObserver(const QString &notificationName) override;
    void notifyObservers(INotification *notification) override;
    void registerMediator(IMediator *mediator) override;
    IMediator *retrieveMediator(const QString &mediatorName) override;
    bool hasMediator(const QString &mediatorName) override;
    void removeMediator(const QString &mediatorName) override;

    // Blanks every entry of the observer in the name's list; the entries are erased
    // by the next outermost delivery of that name.
    void blankObserver(const QString &notificationName, IObserver *observer);

private:
    View() = default;

    struct Entry
    {
        int priority;
        IObserver *observer; // null once blanked; not owned
    };

    // A linked list keeps every iterator valid while handlers insert or blank entries,
    // so a delivery walks the list itself and sees changes behind and ahead of it.
    struct ObserverList
    {
        std::list<Entry> entries; // ascending priority, equal priorities newest first
        int deliveries = 0;       // deliveries of this name in progress (nesting depth)
    };

    QMap<QString, IMediator *> m_mediatorMap;
    std::map<QString, ObserverList> m_observerMap; // node-based: lists never move
};
