/*
 * Passes one notification pointer, null included, to the sub-commands in turn.
 */
#include <pulsekit/macrocommand.h>

MacroCommand::~MacroCommand() = default;

void MacroCommand::excute(INotification *notification)
{
    // Commands appended while this runs wait for the next pass.
    const int count = m_subCommands.size();
    // Walks by index because a sub-command may append to the list, which can move its storage and
    // invalidate iterators.
    for (int i = 0; i < count; ++i) {
        if (ICommand *command = m_subCommands.at(i))
            command->excute(notification);
    }
}

void MacroCommand::initializeMacroCommand()
{
}

void MacroCommand::addSubCommand(ICommand *command)
{
    m_subCommands.append(command);
}

const QList<ICommand *> &MacroCommand::subCommands() const
{
    return m_subCommands;
}
