// The lucky draws the teacher has left.
#pragma once

#include <wirelink/context.h>

struct GetRemainLotteryCountRes : public Context
{
    int count = 0;
};
