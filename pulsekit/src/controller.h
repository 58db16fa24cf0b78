// The process-wide controller: at most one command per notification name.
#pragma once

#include <QMap>

#include "icontroller.h"

class CommandObserver;
class View;

class Controller : public IController
{
public:
    static Controller *getInstance();

    void registerCommand(const QString &notificationName, ICommand *command) override;
    void executeCommand(INotification *notification) override;
    bool hasCommand(const QString &notificationName) override;
    void removeCommand(const QString &notificationName) override;

private:
    explicit Controller(View *view);

    QMap<QString, ICommand *> m_commandMap;          // not owned
    QMap<QString, CommandObserver *> m_subscriptions; // owned: a command's place in the view
    View *m_view;
};
