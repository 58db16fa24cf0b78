// How often one option of a question was chosen.
#pragma once

#include <QString>

struct QuestionAnalysisItem
{
    QString option_name;
    int answer_count = 0;
};
