// A hand raised or lowered in the RTC room.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct RtcHandsUp : public Context
{
    QString user_id;
    bool is_hands_up = false;
};
