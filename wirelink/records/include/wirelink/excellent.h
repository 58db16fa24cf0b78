// One of the best readings of a phonetic question.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct excellent : public Context
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    QString voice_url;      // the recorded reading
    int time = 0;           // as the server sends it
    int voice_duration = 0; // the low 32 bits of the wire's 64-bit length
};
