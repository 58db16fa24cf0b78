// A count-down as the teacher starts it or as the server announces it.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct count_down : public Context
{
    QString time_id;   // the server's id of the count-down
    int wait_time = 0; // its length as the teacher set it; 0 in the end broadcast's record
};
