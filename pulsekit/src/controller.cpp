/*
 * Subscribes at most one command per notification name by wrapping it in a CommandObserver and
 * placing that in the view's observer list. Notifications then reach commands along the same path
 * as mediators, without passing through the controller. m_commandMap and m_subscriptions gain and
 * lose a name together.
 */
#include "controller.h"

#include <pulsekit/icommand.h>
#include <pulsekit/inotification.h>

#include "commandobserver.h"
#include "view.h"

Controller *Controller::getInstance()
{
    static Controller *instance = new Controller(View::getInstance());
    return instance;
}

Controller::Controller(View *view)
    : m_view(view)
{
}

void Controller::registerCommand(const QString &notificationName, ICommand *command)
{
    // A name already taken keeps its first command; removeCommand must free it before another can
    // be registered.
    if (!command || m_commandMap.contains(notificationName))
        return;
    m_commandMap.insert(notificationName, command);
    auto *subscription = new CommandObserver(command);
    m_subscriptions.insert(notificationName, subscription);
    // Priority 0 puts the command after negative-priority mediators and ahead of observers already
    // at 0.
    m_view->registerObserver(subscription, notificationName, 0);
}

void Controller::executeCommand(INotification *notification)
{
    if (!notification)
        return;
    if (ICommand *command = m_commandMap.value(notification->getName(), nullptr))
        command->excute(notification);
}

bool Controller::hasCommand(const QString &notificationName)
{
    return m_commandMap.contains(notificationName);
}

void Controller::removeCommand(const QString &notificationName)
{
    m_commandMap.remove(notificationName);
    // Withdraw the subscription too: the owner may delete the command once it is
    // removed, and the view must never call it afterwards.
    if (CommandObserver *subscription = m_subscriptions.take(notificationName)) {
        // Blank before deleting, because the view's entry holds a raw pointer to the subscription.
        m_view->blankObserver(notificationName, subscription);
        delete subscription;
    }
}
