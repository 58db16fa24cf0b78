// Lets the view deliver to a command as to any other observer.
#pragma once

#include <pulsekit/icommand.h>
#include <pulsekit/iobserver.h>

class CommandObserver : public IObserver
{
public:
    explicit CommandObserver(ICommand *command)
        : m_command(command)
    {
    }

    void notifyObserver(INotification *notification) override { m_command->excute(notification); }

private:
    ICommand *m_command; // not owned
};
