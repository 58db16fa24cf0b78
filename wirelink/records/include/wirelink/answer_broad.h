// One student's answer in a race, as the server announces it.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct answer_broad : public Context
{
    QString question_id; // the race
    QString user_id;     // who answered
    int time_used = 0;   // as the server sends it
    int rank = 0;        // the student's place in the race
    QString nickname;
    QString avatar_url;
};
