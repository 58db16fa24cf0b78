// The users whose chat is shielded.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QVector>

struct shieldspeakList : public Context
{
    QVector<QString> user_list; // user ids, in the server's order
};
