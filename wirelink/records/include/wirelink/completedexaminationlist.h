// The examinations completed in the lesson.
#pragma once

#include <wirelink/completedexaminationitem.h>
#include <wirelink/context.h>

#include <QString>
#include <QVector>

// The result code and message inherited from Context cover the whole list, as its items have no
// such base.
struct CompletedExaminationList : public Context
{
    QVector<CompletedExaminationItem> completed_examination_list;
    QString before_class_examination_id;
    QString after_class_examination_id;
};
