// The course information of the room, as the course-information answer gives it.
#pragma once

#include <wirelink/context.h>

#include <QString>

// code and msg stay 0 and empty. The times are the server's texts, unparsed.
struct course_info : public Context
{
    QString name;
    QString begin_time;
    QString end_time;
    int status = 0; // a live status: 0 not started, 1 started, 2 online, 3 paused, 4 stopped
};
