// The answers of one question of an examination, option by option.
#pragma once

#include <wirelink/context.h>
#include <wirelink/questionanalysisitem.h>

#include <QString>
#include <QVector>

struct QuestionAnalysisList : public Context
{
    QString examination_id;
    int question_index = 0;
    int question_type = 0;
    QVector<QuestionAnalysisItem> question_analysis;
};
