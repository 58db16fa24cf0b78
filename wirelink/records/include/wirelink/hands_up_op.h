// A hand raised or lowered: the answer to the own request or the broadcast of another's.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct hands_up_op : public Context
{
    QString window_id;     // empty in the answer
    quint32 operation = 0; // 0 down, 1 up
};
