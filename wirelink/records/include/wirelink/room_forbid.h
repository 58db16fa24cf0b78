// The room's chat lock.
#pragma once

#include <wirelink/context.h>

// From a lock broadcast: true when the chat is open (operation 0). The answer to the own lock
// request leaves it false; its processor knows what it asked for.
struct room_forbid : public Context
{
    bool flag = false;
};
