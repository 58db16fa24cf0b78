// A privileged (granted) user: the record of grants, revocations and the privileged-user list.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct grant_user_info : public Context
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    quint32 type = 0;     // the privilege, the type of the server's Privilege
    bool granted = false; // true: granted (and every entry of the privileged-user list), false: revoked
    // Set by the program's own senders: the user list made the change and has applied it already.
    bool handled_by_list = false;
};
