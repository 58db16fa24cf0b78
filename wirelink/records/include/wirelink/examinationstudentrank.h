// One page of an examination's student ranking.
#pragma once

#include <wirelink/context.h>
#include <wirelink/studentrankitem.h>

#include <QString>
#include <QVector>

struct ExaminationStudentRank : public Context
{
    QString examination_id;
    QVector<StudentRankItem> examination_student_rank;
    int total_num = 0;
};
