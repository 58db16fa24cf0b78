// One ranked student of a stopped vote.
#pragma once

#include <QString>

struct vote_rank_item
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    int rank = 0;
};
