// An answer race as the teacher opens it or as the server announces it.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct answer_struct : public Context
{
    int wait_time = 0;   // the time the teacher allows; what the open request sends; 0 in answers
    QString question_id; // the server's id of the race
};
