// A reward to one student, as the server announces it to the class.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct reward_individual_broadcast : public Context
{
    QString teacher_nickname;
    QString to_user_nickname;
    QString to_user_id;
    int count = 0; // the number of rewards
};
