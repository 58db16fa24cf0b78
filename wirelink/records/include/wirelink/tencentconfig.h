// The configuration of the second real-time SDK as the server issues it.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct TencentConfig : public Context
{
    quint32 sdk_appid = 0;
    quint32 account_type = 0;
    QString user_sig; // the user's signature for the SDK: a credential, never logged
};
