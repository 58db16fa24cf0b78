// One ranked user of a reward rank list.
#pragma once

#include <QString>

// A plain element record: no base, no virtual operation.
struct query_user_info
{
    QString user_id;
    int count = 0; // the user's number of rewards
    int rank = 0;  // the user's place
    QString nickname;
    QString avatar_url;
};
