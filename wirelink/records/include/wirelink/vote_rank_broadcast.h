// The ranking the server announces when a vote stops.
#pragma once

#include <wirelink/context.h>
#include <wirelink/vote_rank_item.h>

#include <QString>
#include <QVector>

struct vote_rank_broadcast : public Context
{
    QString question_id;
    QVector<vote_rank_item> rank_list; // in the server's order
    int type = 0;                      // a VoteType value
};
