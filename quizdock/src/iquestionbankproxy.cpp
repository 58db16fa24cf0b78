/*
 * Sends page answers on as notifications and frees the two kept records; deleting them needs the
 * full Context type included here.
 */
#include <quizdock/iquestionbankproxy.h>

#include <wirelink/context.h>

IQuestionBankProxy::IQuestionBankProxy()
    : Proxy(QStringLiteral("QuestionBankProxy"))
{
}

IQuestionBankProxy::~IQuestionBankProxy()
{
    release();
}

void IQuestionBankProxy::sendJsonToJs(QString json)
{
    sendNotification(QStringLiteral("Send_QuestionBank_RES"), &json);
}

void IQuestionBankProxy::release()
{
    // Nulling each pointer lets the destructor's call follow an earlier release().
    delete m_pCompletedExaminationList;
    m_pCompletedExaminationList = nullptr;
    delete m_pExaminationById;
    m_pExaminationById = nullptr;
}
