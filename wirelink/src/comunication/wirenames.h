// The texts under which the socket worker reports message types and command types.
#pragma once

#include <wirelink/wirelink_global.h>

#include <QString>

// The worker's reports name only part of the message types: those up to 682 and a few
// later ones; every other type is reported with an empty name.
class WIRELINK_EXPORT WireNames
{
public:
    // The reported name of a MsgType number; empty when the table lacks it.
    static QString msgTypeName(int msgType);
    // "Cmd_Type_PING" and the like for the Cmd.Type numbers 1 to 6; empty otherwise.
    static QString cmdTypeName(int cmdType);
    static int msgTypeTableSize();
};
