// A microphone ban of one user of the RTC room, or of everybody.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct forbid_mic : public Context
{
    QString user_id;             // empty for the ban of everybody
    QString nickname;            // empty for the ban of everybody
    bool is_forbid = false;      // false: the microphone is allowed again
    quint32 channel_user_id = 0; // the user's id in the RTC channel; 0 for everybody
};
