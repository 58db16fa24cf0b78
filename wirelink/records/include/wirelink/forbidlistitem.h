// One entry of the forbidden-chat list.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct forbidListItem : public Context
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    quint32 operation = 0;
    quint32 timeout = 0;
    quint64 expired = 0; // ms since the epoch, server time
};
