// The statistics of a vote.
#pragma once

#include <wirelink/context.h>

#include <QMap>
#include <QString>
#include <QStringList>

struct vote_query : public Context
{
    QString question_id;
    QStringList right_users;             // the server's entries, in its order
    QMap<QString, int> result_analysis;  // option name -> votes for it
    int right_number = 0;
    int total_number = 0;
};
