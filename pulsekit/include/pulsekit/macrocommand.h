// A command that runs its sub-commands in the order they were added.
#pragma once

#include <QList>

#include <pulsekit/icommand.h>
#include <pulsekit/notifier.h>

class PULSEKIT_EXPORT MacroCommand : public Notifier, public ICommand
{
public:
    MacroCommand() = default;
    MacroCommand(const MacroCommand &) = default;
    MacroCommand(MacroCommand &&) = default;
    MacroCommand &operator=(const MacroCommand &) = default;
    MacroCommand &operator=(MacroCommand &&) = default;
    ~MacroCommand() override;

    // Runs the sub-commands present when it starts; null entries are skipped.
    void excute(INotification *notification) override;

protected:
    // Never called by the framework; a subclass fills its list in its constructor.
    virtual void initializeMacroCommand();
    void addSubCommand(ICommand *command); // not owned
    // The sub-commands in the order they run.
    const QList<ICommand *> &subCommands() const;

private:
    QList<ICommand *> m_subCommands;
};
