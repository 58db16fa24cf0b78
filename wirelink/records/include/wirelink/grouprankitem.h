// One group of an examination's group ranking.
#pragma once

#include <QString>
#include <QtGlobal>

struct GroupRankItem
{
    int index = 0;
    int group_id = 0;
    QString asistant_name;
    int average_score = 0;
    quint64 average_duration = 0;
};
