// The results of one examination, question by question.
#pragma once

#include <wirelink/context.h>
#include <wirelink/examinationoverviewitem.h>

#include <QString>
#include <QVector>
#include <QtGlobal>

struct ExaminationResultList : public Context
{
    QString examination_id;
    QVector<ExaminationOverviewItem> examination_overview_result;
    int completed_count = 0;
    quint64 examination_start_time = 0; // ms since the epoch, server time
    quint64 examination_stop_time = 0;
    int online_user_count = 0;
};
