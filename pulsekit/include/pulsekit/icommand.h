// An action object run for a notification; created once and reused.
#pragma once

class INotification;

class ICommand
{
public:
    virtual ~ICommand() = default;

    // The spelling is the framework's own and is kept throughout.
    virtual void excute(INotification *notification) = 0;
};
