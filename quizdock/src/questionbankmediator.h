// The plug-in's mediator. Its web dialog, page answers and push banner come with the question-bank feature.
#pragma once

#include <pulsekit/mediator.h>

class IQuestionBankProxy;

class QuestionBankMediator : public Mediator
{
public:
    // Looks the proxy up by its name, so the proxy is registered first.
    QuestionBankMediator();

    IQuestionBankProxy *proxy() const { return m_pQuestionBankProxy; }
    void handleNotification(INotification *notification) override;

private:
    IQuestionBankProxy *m_pQuestionBankProxy; // not owned
};
