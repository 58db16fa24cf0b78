// One student's answers to an examination, as one text.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct StudentExaminationResult : public Context
{
    QString examination_id;
    QString user_id;
    QString examination_answer;
};
