// A phonetic question's start confirmation or statistics.
#pragma once

#include <wirelink/context.h>
#include <wirelink/excellent.h>

#include <QMap>
#include <QString>
#include <QVector>

// In the statistics the base's second text (extra) holds the answer's message number.
struct phoneticStatics : public Context
{
    QString question_id;
    int user_total = 0;             // students who answered
    QMap<int, int> analysis_list;   // level -> students at that level
    QVector<excellent> good_user_list; // in the server's order
};
