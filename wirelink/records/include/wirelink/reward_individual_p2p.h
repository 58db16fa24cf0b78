// A reward to one student, as the server tells the rewarded user alone.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct reward_individual_p2p : public Context
{
    QString teacher_id;
    QString teacher_nickname;
    QString avatar_url; // the avatar the message carries
    int count = 0;      // the number of rewards
};
