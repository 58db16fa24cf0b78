// One examination with its answers.
#pragma once

#include <wirelink/context.h>
#include <wirelink/examinationansweritem.h>

#include <QString>
#include <QVector>
#include <QtGlobal>

struct ExaminationByIdRes : public Context
{
    QString examination_id;
    QString examination;
    quint64 examination_start_time = 0;
    int examination_type = 0; // 0 other, 1 before, 2 in, 3 after the class
    QString teacher_id;
    // The two lists as the server sent them; their lengths may differ.
    QVector<int> question_index_list;
    QVector<int> question_type_list;
    QVector<ExaminationAnswerItem> examination_answers;
};
