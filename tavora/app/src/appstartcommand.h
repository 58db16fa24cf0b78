// The start command: THE list of the program's features, in the order in which they register.
#pragma once

#include <pulsekit/macrocommand.h>

class AppStartCommand : public MacroCommand
{
public:
    AppStartCommand();

    using MacroCommand::subCommands;

protected:
    void initializeMacroCommand() override;
};
