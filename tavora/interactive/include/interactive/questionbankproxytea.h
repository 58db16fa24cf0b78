// The main program's question-bank proxy, which the start command hands to the plug-in. The
// examination bridge (the page's requests to the server and the answers back) comes with the
// question-bank feature; until then every request is left unanswered.
#pragma once

#include <quizdock/iquestionbankproxy.h>

class QuestionBankProxyTea : public IQuestionBankProxy
{
public:
    void dealJsJson(QString) override {}
    void getExaminationConfig() override {}
    void getExaminationById(QString) override {}
    void checkExaminationStatus() override {}
    void checkNobookExperimentationStatus() override {}
};
