// One user entering or leaving the room.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct userlist_change : public Context
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    quint32 user_type = 0;
    quint32 device_type = 0;
    quint32 change_type = 0; // 0 entered, 1 left
};
