// The virtual experiment under way in the class.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QtGlobal>

struct NobookExperimentationStatus : public Context
{
    QString experimentation_id;
    QString experimentation_name;
    QString experimentation_img;
    QString experimentation_addr;
    quint64 start_time = 0; // ms since the epoch, server time
};
