// Client of the log daemon's local server "watchkeeper": texts written as they are, reconnecting by timer.
#pragma once

#include <corekit/corekit_global.h>

#include <QLocalSocket>
#include <QObject>
#include <QString>

class QTimer;

class COREKIT_EXPORT CLogHelper : public QObject
{
    Q_OBJECT

public:
    // Created on the first call, on the thread that is to send.
    static CLogHelper *instance();

    // Writes the text (local 8-bit, no separator of its own) when connected; otherwise the
    // text is dropped and reconnecting resumes.
    void sendLog(QString text);

public slots:
    void socketerrorMsg(QLocalSocket::LocalSocketError error);

private:
    CLogHelper();
    void reconnect();
    void onDisconnected();
    // The server must run as this user; any other would read what this process sends.
    bool peerIsSameUser();

    QLocalSocket *m_socket = nullptr; // child
    QTimer *m_timer = nullptr;        // child; the reconnect timer
};
