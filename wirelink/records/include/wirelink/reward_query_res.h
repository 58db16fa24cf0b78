// A reward rank list: the own place among the ranked users, or every user's (place and number -1).
#pragma once

#include <wirelink/context.h>
#include <wirelink/query_user_info.h>

#include <QVector>

struct reward_query_res : public Context
{
    int user_rank = 0;                  // the signed-in user's place; -1 in the all-users list
    int user_count = 0;                 // the number of ranked users; -1 in the all-users list
    QVector<query_user_info> user_list; // in the server's order
};
