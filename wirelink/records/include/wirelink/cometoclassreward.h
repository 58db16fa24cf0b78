// The arrival reward the server gives the signed-in user for coming to class.
#pragma once

#include <wirelink/context.h>

struct comeToClassReward : public Context
{
    bool is_ontime = false;
    int reward_count = 0; // the number of rewards given
};
