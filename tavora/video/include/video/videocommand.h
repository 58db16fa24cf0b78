// The command of the video: registers its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class VideoCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
