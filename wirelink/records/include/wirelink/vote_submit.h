// A vote answer as the program hands it to the request.
#pragma once

#include <wirelink/context.h>

#include <QSet>
#include <QString>

struct vote_submit : public Context
{
    QString question_id;        // the vote answered
    QSet<int> selected_options; // 0-based option numbers chosen
};
