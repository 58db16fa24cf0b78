// The accuracy ranking of the groups for a vote.
#pragma once

#include <wirelink/context.h>
#include <wirelink/groupaccuracyinfo.h>

#include <QVector>

struct groupCompeteInfo : public Context
{
    QVector<groupAccuracyInfo> group_accuracy_rank; // one per group, in the server's order
};
