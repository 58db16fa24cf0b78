// The own user's forbidden-chat time.
#pragma once

#include <wirelink/context.h>

struct getforbiddedtime : public Context
{
    quint64 duration = 0; // the server's forbid_chat_end_time, unchanged
};
