// A reward for everyone, as the server announces it to the class.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct reward_everyone_broadcast : public Context
{
    QString teacher_id; // who gave it
    int min_reward = 0; // the fewest rewards a student may receive
    int max_reward = 0; // the most
};
