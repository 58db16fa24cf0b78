// The proxy of the questionnaire; its messages come with the questionnaire feature.
#pragma once

#include <pulsekit/proxy.h>

class QuestionnaireProxy : public Proxy
{
public:
    QuestionnaireProxy() : Proxy(QStringLiteral("QuestionnaireProxy")) {}
};
