// The start, stop or teacher-query answer of a subjective phonetic question.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct SubjectivePhoneticRes : public Context
{
    QString question_id;
    quint64 start_time = 0; // the server's start time; 0 in the stop answer
};
