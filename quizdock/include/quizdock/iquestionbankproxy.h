// The proxy the main program gives the question-bank plug-in: the page's requests go out
// through it, and what comes back for the page goes out through sendJsonToJs.
#pragma once

#include <quizdock/quizdock_global.h>

#include <pulsekit/proxy.h>

#include <QString>

struct Context;

// Registered under the name "QuestionBankProxy", under which the plug-in's mediator finds it.
class QUIZDOCK_EXPORT IQuestionBankProxy : public Proxy
{
public:
    IQuestionBankProxy();
    // Runs release().
    ~IQuestionBankProxy() override;

    // A JSON text of the question-bank page (any type the plug-in does not answer itself),
    // turned into server requests.
    virtual void dealJsJson(QString strJson) = 0;
    virtual void getExaminationConfig() = 0;
    virtual void getExaminationById(QString examinationId) = 0;
    // Answered by the notification "CHECK_EXAMINATION_STATUS_RES".
    virtual void checkExaminationStatus() = 0;
    // Answered by the notification "CHECK_NOBOOK_EXPERIMENTATION_STATUS_RES".
    virtual void checkNobookExperimentationStatus() = 0;

    // Sends "Send_QuestionBank_RES" with a pointer to the text, which lives for the delivery.
    void sendJsonToJs(QString json);
    // Deletes the two kept records, if any; a second call deletes nothing.
    void release();

protected:
    Context *m_pCompletedExaminationList = nullptr; // owned; the implementing proxy's record
    Context *m_pExaminationById = nullptr;          // owned; the implementing proxy's record
    bool m_bInnerQuery = false;                     // the implementing proxy's own flag
};
