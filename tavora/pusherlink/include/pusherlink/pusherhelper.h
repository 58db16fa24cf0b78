// The link to the stream pusher process: the messages the program sends it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// One a process, on the GUI thread. No pusher process runs yet: a message is made and kept as
// the last one sent, which the pusher reads when the link to it starts.
class PusherHelper
{
public:
    static PusherHelper *getInstance();

    // The server-time offset (the local clock minus the message server's, in milliseconds) and
    // the service's address, as the "set_values" message.
    void notifyPusherSetValues(qint64 diffTimeMs);

    // The JSON text of the last "set_values" message; empty before the first.
    QByteArray lastSetValuesMessage() const { return m_lastSetValues; }

private:
    PusherHelper() = default;

    QByteArray m_lastSetValues;
};
