// One page of the room's user list.
#pragma once

#include <wirelink/context.h>
#include <wirelink/room_user.h>

#include <QList>

struct user_list : public Context
{
    quint32 total_num = 0;
    quint32 total_page = 0;
    quint32 current_page = 0;
    QList<room_user> users; // in the server's order
};
