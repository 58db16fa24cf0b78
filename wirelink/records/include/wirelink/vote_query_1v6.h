// The per-student results of a vote in the six-seat class.
#pragma once

#include <wirelink/context.h>
#include <wirelink/vote_query_item.h>

#include <QString>
#include <QVector>

struct vote_query_1v6 : public Context
{
    QString question_id;
    QVector<vote_query_item> vote_results; // one per student, in the server's order
};
