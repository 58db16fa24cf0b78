// The number of questionnaires the server reports.
#pragma once

#include <wirelink/context.h>

struct QuestionnaireQueryResult : public Context
{
    int questionnaire_num = 0;
};
