// One group of a group-competition couple.
#pragma once

#include <QString>

// A plain value type with the fields of the server's group description.
struct GroupCompetitionGroup
{
    quint32 group_id = 0;
    QString asistant_user_id;
    QString asistant_user_nickname;
    bool is_precede = false;
    float right_rate = 0.0f;
    quint32 rank = 0;
    quint32 vs_group_id = 0;
    quint32 group_color = 0; // 0 other, 1 red, 2 blue
};
