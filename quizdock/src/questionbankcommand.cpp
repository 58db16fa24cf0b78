/*
 * Hands the stored proxy to the facade, then creates the mediator, whose constructor retrieves
 * that proxy by name.
 */
#include <quizdock/questionbankcommand.h>

#include <quizdock/iquestionbankproxy.h>

#include "questionbankmediator.h"

#include <pulsekit/ifacade.h>

void QuestionBankCommand::setProxy(IQuestionBankProxy *proxy)
{
    m_pProxy = proxy;
}

void QuestionBankCommand::excute(INotification *)
{
    m_facade->registerProxy(m_pProxy);
    m_facade->registerMediator(new QuestionBankMediator);
}
