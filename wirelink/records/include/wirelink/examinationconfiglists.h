// The examinations configured for the lesson, by their place in it.
#pragma once

#include <wirelink/context.h>
#include <wirelink/examinationconfigitem.h>

#include <QVector>

struct ExaminationConfigLists : public Context
{
    QVector<ExaminationConfigItem> examination_before_calss;
    QVector<ExaminationConfigItem> examination_in_calss;
    QVector<ExaminationConfigItem> examination_after_calss;
};
