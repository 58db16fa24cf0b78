// The result of a lucky draw.
#pragma once

#include <wirelink/context.h>
#include <wirelink/lotteryuseritem.h>

#include <QVector>

struct LotteryRes : public Context
{
    QVector<LotteryUserItem> lottery_user; // the winners, in the server's order
    int remain_count = 0;                  // draws left after this one
};
