// One chat message: a chat broadcast, the answer to the own message, or an entry of the history.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct chatContext : public Context
{
    QString nickname; // the sender's
    QString content;
    QString avatar_url;
    QString user_id;
    quint32 user_type = 0; // 1 student, 2 assistant, 3 teacher
    quint32 chat_id = 0;   // the sender's running number, echoed in the answer to the own message
    quint32 time = 0;      // a history entry's time: the low 32 bits of the server's 64-bit milliseconds
    quint32 device_type = 0;
};
