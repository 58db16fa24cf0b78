// One page of an examination's group ranking.
#pragma once

#include <wirelink/context.h>
#include <wirelink/grouprankitem.h>

#include <QString>
#include <QVector>

struct ExaminationGroupRank : public Context
{
    QString examination_id;
    QVector<GroupRankItem> examination_group_rank;
    int total_num = 0;
};
