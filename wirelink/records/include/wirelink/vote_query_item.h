// One student's vote in the six-seat class's results.
#pragma once

#include <wirelink/context.h>

#include <QSet>
#include <QString>

struct vote_query_item : public Context
{
    QString user_id;
    QString nickname;
    QSet<QString> option_selected; // the option names chosen
    quint64 time = 0;              // as the server sends it
    bool is_right = false;
};
