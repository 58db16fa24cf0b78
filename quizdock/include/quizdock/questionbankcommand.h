// The plug-in's command: registers the main program's question-bank proxy, then the plug-in's mediator.
#pragma once

#include <quizdock/quizdock_global.h>

#include <pulsekit/simplecommand.h>

class IQuestionBankProxy;

class QUIZDOCK_EXPORT QuestionBankCommand : public SimpleCommand
{
public:
    QuestionBankCommand() = default;

    // Not owned; must come before excute, since the mediator looks the proxy up when it is made.
    void setProxy(IQuestionBankProxy *proxy);
    void excute(INotification *notification) override;

private:
    IQuestionBankProxy *m_pProxy = nullptr;
};
