// The group-competition configuration: the couples of competing groups.
#pragma once

#include <wirelink/context.h>
#include <wirelink/groupcompetitioncouple.h>

#include <QString>
#include <QVector>

// The program asks only how many couples there are: each couple of the answer is one element
// here, left at its initial values.
struct GroupCompetitionConfigInfo : public Context
{
    QVector<GroupCompetitionCouple> config;
    QString unfinished_group_competition_id; // never filled
};
