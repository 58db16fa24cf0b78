// The mediator of the questionnaire; its dialog comes with the questionnaire feature.
#pragma once

#include <pulsekit/mediator.h>

class QuestionnaireMediator : public Mediator
{
public:
    QuestionnaireMediator() : Mediator(QStringLiteral("QuestionnaireMediator")) {}

    void handleNotification(INotification *) override {}
};
