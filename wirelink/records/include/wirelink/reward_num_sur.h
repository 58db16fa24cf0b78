// How many rewards for everyone the teacher may still give.
#pragma once

#include <wirelink/context.h>

struct reward_num_sur : public Context
{
    int available_reward_everyone_count = 0;
};
