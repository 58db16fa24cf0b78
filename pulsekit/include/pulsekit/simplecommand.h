// Base of a single command; excute does nothing until a subclass overrides it.
#pragma once

#include <pulsekit/icommand.h>
#include <pulsekit/notifier.h>

class PULSEKIT_EXPORT SimpleCommand : public Notifier, public ICommand
{
public:
    SimpleCommand() = default;
    SimpleCommand(const SimpleCommand &) = default;
    SimpleCommand(SimpleCommand &&) = default;
    SimpleCommand &operator=(const SimpleCommand &) = default;
    SimpleCommand &operator=(SimpleCommand &&) = default;
    ~SimpleCommand() override = default;

    void excute(INotification *notification) override;
};
