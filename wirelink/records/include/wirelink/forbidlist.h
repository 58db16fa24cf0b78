// The users whose chat is forbidden.
#pragma once

#include <wirelink/context.h>
#include <wirelink/forbidlistitem.h>

#include <QVector>

struct forbidList : public Context
{
    QVector<forbidListItem> items; // in the server's order
};
