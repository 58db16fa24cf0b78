// The room's online user count, as the last pong of the message server carried it.
#pragma once

#include <wirelink/context.h>

struct user_size : public Context
{
    quint32 count = 0;
};
