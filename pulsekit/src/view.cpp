/*
 * Keeps one priority-ordered observer list per notification name and calls its entries
 * synchronously. Handlers may register, remove or send while a delivery is running, so removing a
 * mediator or command blanks its entries instead of erasing them. A later outermost delivery of
 * that name sweeps the blanks out. Mediators are also kept by name, and their interests become
 * entries in these lists.
 */
#include "view.h"

#include <QDebug>

#include <pulsekit/imediator.h>
#include <pulsekit/inotification.h>
#include <pulsekit/iobserver.h>

View *View::getInstance()
{
    static View *instance = new View;
    return instance;
}

void View::registerObserver(IObserver *observer, const QString &notificationName, int priority)
{
    if (!observer)
        return;

    ObserverList &list = m_observerMap[notificationName];
    // Stops at the first entry whose priority is not lower, so a newcomer precedes its equals:
    // adding 5 to 1, 5, 7 gives 1, new 5, old 5, 7. The loop still runs to the end to look for a
    // duplicate.
    auto insertAt = list.entries.end();
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
        if (it->observer == observer)
            return; // already subscribed, under whatever priority
        if (insertAt == list.entries.end() && it->priority >= priority)
            insertAt = it;
    }
    list.entries.insert(insertAt, Entry{priority, observer});
}

void View::removeObserver(const QString &notificationName)
{
    auto found = m_observerMap.find(notificationName);
    if (found == m_observerMap.end())
        return;
    // With no delivery in progress nothing refers to the list, so it can go as a whole.
    if (found->second.deliveries == 0) {
        m_observerMap.erase(found);
        return;
    }
    // A delivery of this name stands on one of the entries: blank them instead.
    for (Entry &entry : found->second.entries)
        entry.observer = nullptr;
}

void View::notifyObservers(INotification *notification)
{
    if (!notification)
        return;
    auto found = m_observerMap.find(notification->getName());
    if (found == m_observerMap.end())
        return;

    // The reference outlasts the handlers' calls: map nodes do not move, and removeObserver keeps
    // a list whose delivery count is above zero.
    ObserverList &list = found->second;
    // Only the outermost delivery erases blank entries: a nested delivery of the same
    // name may not pull an entry from under the walk that called it.
    const bool outermost = ++list.deliveries == 1;
    for (auto it = list.entries.begin(); it != list.entries.end();) {
        if (!it->observer) {
            it = outermost ? list.entries.erase(it) : std::next(it);
            continue;
        }
        // The handler may blank this very entry or insert around it; the node stays linked, so
        // stepping on afterwards still works.
        it->observer->notifyObserver(notification);
        ++it;
    }
    --list.deliveries;
}

void View::registerMediator(IMediator *mediator)
{
    if (!mediator)
        return;

    m_mediatorMap.insert(mediator->getMediatorName(), mediator);

    // A mediator that is not an IObserver can still be retrieved by name but receives nothing.
    auto *observer = dynamic_cast<IObserver *>(mediator);
    if (!observer)
        return;
    const QMultiMap<int, QString> &interests = mediator->getListNotificationInterests();
    // Interests come in ascending priority, so a name listed twice is subscribed at its lowest
    // priority and the later attempt is dropped as a duplicate.
    for (auto it = interests.cbegin(); it != interests.cend(); ++it)
        registerObserver(observer, it.value(), it.key());
}

IMediator *View::retrieveMediator(const QString &mediatorName)
{
    return m_mediatorMap.value(mediatorName, nullptr);
}

bool View::hasMediator(const QString &mediatorName)
{
    return m_mediatorMap.contains(mediatorName);
}

void View::removeMediator(const QString &mediatorName)
{
    auto found = m_mediatorMap.find(mediatorName);
    if (found == m_mediatorMap.end())
        return;

    IMediator *mediator = found.value();
    if (auto *observer = dynamic_cast<IObserver *>(mediator)) {
        const QMultiMap<int, QString> &interests = mediator->getListNotificationInterests();
        for (auto it = interests.cbegin(); it != interests.cend(); ++it) {
            auto list = m_observerMap.find(it.value());
            if (list == m_observerMap.end())
                continue;
            qDebug() << list->second.entries.size();
            // Blanking leaves the list's size unchanged, so both debug lines print the same
            // number.
            blankObserver(it.value(), observer);
            qDebug() << list->second.entries.size();
        }
    }
    m_mediatorMap.erase(found);
}

void View::blankObserver(const QString &notificationName, IObserver *observer)
{
    // Uses find, so that an unknown name does not create an empty list.
    auto found = m_observerMap.find(notificationName);
    if (found == m_observerMap.end() || !observer)
        return;
    for (Entry &entry : found->second.entries) {
        if (entry.observer == observer)
            entry.observer = nullptr;
    }
}
