// One winner of a lucky draw.
#pragma once

#include <QString>

struct LotteryUserItem
{
    QString user_id;
    QString nickname;
    QString avatar_url;
};
