// One page of the chat history.
#pragma once

#include <wirelink/chatcontext.h>
#include <wirelink/context.h>

#include <QVector>

struct chatRecord : public Context
{
    QVector<chatContext> records; // in the server's order
    quint32 total_num = 0;        // entries in the whole history
};
