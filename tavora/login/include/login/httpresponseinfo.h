// The body of every notification by which the login proxy reports an HTTPS reply.
#pragma once

#include <QString>

// Built on the stack for the notification's delivery: observers copy what they keep.
struct HttpResponseInfo
{
    int qtCode = 0;   // the network error as HTTPSRequest reports it; 0 means none
    int httpCode = 0; // the HTTP status
    QString response; // the reply's body
};
