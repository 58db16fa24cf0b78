// The staff's notice that one user's chat was shielded or unshielded.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct shieldNoticeBoardcast : public Context
{
    QString user_id;
    quint32 operate = 0;    // 0 chat enabled, 1 chat shielded
    quint32 room_index = 0;
};
