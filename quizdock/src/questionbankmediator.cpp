/*
 * Looks the proxy up once, at construction; the cast gives null for another type. Notifications
 * are ignored.
 */
#include "questionbankmediator.h"

#include <quizdock/iquestionbankproxy.h>

#include <pulsekit/ifacade.h>

QuestionBankMediator::QuestionBankMediator()
    : Mediator(QStringLiteral("QuestionBankMediator"))
    , m_pQuestionBankProxy(dynamic_cast<IQuestionBankProxy *>(m_facade->retrieveProxy(QStringLiteral("QuestionBankProxy"))))
{
}

void QuestionBankMediator::handleNotification(INotification *)
{
}
