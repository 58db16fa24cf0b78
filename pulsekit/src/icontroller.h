// The registry of commands, one per notification name.
#pragma once

#include <QString>

class ICommand;
class INotification;

class IController
{
public:
    virtual ~IController() = default;

    virtual void registerCommand(const QString &notificationName, ICommand *command) = 0;
    // Runs the command registered for the notification's name directly, without going through the
    // view's observer list.
    virtual void executeCommand(INotification *notification) = 0;
    virtual bool hasCommand(const QString &notificationName) = 0;
    // Frees the name for another command; the command object itself is not deleted.
    virtual void removeCommand(const QString &notificationName) = 0;
};
