// The command of the questionnaire: registers its proxy, then its mediator.
#pragma once

#include <pulsekit/simplecommand.h>

class QuestionnaireCommand : public SimpleCommand
{
public:
    void excute(INotification *notification) override;
};
