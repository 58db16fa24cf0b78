// The answer to or the broadcast of forbidding one user's chat.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct forbidChat : public Context
{
    quint32 operation = 0; // 0 lifts the forbid
    quint32 timeout = 0;   // milliseconds, as on the wire
    QString user_id;
    QString nickname;
    QString avatar_url;    // not filled by any answer
};
