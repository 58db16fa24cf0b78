// The user an individual reward goes to. The base's code carries a star count (0 when only the
// reward form is to be opened) and its first text the user id as well.
#pragma once

#include <wirelink/context.h>

#include <QString>

struct reward_individual_to_who : public Context
{
    QString nickname;
    QString user_id;
};
