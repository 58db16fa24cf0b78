// The special awards the teacher may hand out in this class.
#pragma once

#include <wirelink/available_award.h>
#include <wirelink/context.h>

#include <QVector>

struct available_award_list : public Context
{
    QVector<available_award> award_list; // in the server's order
};
