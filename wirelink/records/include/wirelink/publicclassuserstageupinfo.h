// A user on the stage of a public class: the stage-up broadcast and the off-line notice.
#pragma once

#include <wirelink/context.h>
#include <wirelink/stageuserinfo.h>

#include <QString>

// code and msg stay 0 and empty.
struct PublicClassUserStageUpInfo : public Context
{
    QString stage_id;
    quint32 channel_user_id = 0; // the user's id in the real-time video channel
    StageUserInfo user;
};
