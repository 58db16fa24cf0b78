// The interface through which the program receives the results of the message server.
#pragma once

#include <wirelink/context.h>
#include <wirelink/kodectypes.h>

// Called on the GUI thread for every answer or broadcast of a type the processor registered
// for. The record belongs to the caller and is deleted when the processors have returned:
// copy what you keep, never delete it.
class IMessageProcesser
{
public:
    virtual ~IMessageProcesser() = default;
    virtual void procMessage(kodec::MsgType type, Context *record) = 0;
};
