// A vote (or answer card) as the teacher starts it, or as the server confirms or announces it.
#pragma once

#include <wirelink/context.h>

#include <QSet>
#include <QString>

struct vote_struct : public Context
{
    int option_count = 0;
    quint64 timestamp = 0; // the server's time stamp of the start confirmation
    QString question_id;   // the server's id of the vote
    QString teacher_id;    // who started it
    QSet<int> right_options; // 0-based option numbers: 0 is "A"
    int type = 0;            // a VoteType value
    QString description;     // a quick survey's question (type 6); the answers never carry it
};
