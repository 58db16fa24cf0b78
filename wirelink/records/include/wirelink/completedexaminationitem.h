// One examination completed in the lesson.
#pragma once

#include <QString>
#include <QVector>

struct CompletedExaminationItem
{
    QString examination_id;
    QString examination;
    QVector<int> question_index_list;
    QVector<int> question_type_list;
};
