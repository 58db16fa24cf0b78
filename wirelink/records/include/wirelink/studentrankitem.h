// One student of an examination's ranking.
#pragma once

#include <QString>
#include <QtGlobal>

struct StudentRankItem
{
    int index = 0;
    QString nickname;
    QString remark;
    int score = 0;
    QString user_id;
    quint64 examination_duration = 0;
};
