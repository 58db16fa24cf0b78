// One student to put on the stage (up) or to take off it.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct stage_oper : public Context
{
    QString user_id;
    QString nickname; // left empty by the chat feature
    int device_type = 0;
    bool up = false;
};
