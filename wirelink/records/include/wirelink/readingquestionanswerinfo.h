// The answers to a reading question.
#pragma once

#include <wirelink/context.h>
#include <wirelink/readingansweritem.h>

#include <QVector>

struct readingQuestionAnswerInfo : public Context
{
    int submit_number = 0;
    QVector<readingAnswerItem> result_analysis; // one per submission, in the server's order
};
