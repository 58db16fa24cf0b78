// The main program's link to the stream pusher: the text commands it sends to the local server "pusher".
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

class QLocalSocket;
class QTimer;

// One a process, on the GUI thread. "/recoder/enable" of tavora.ini decides: read as 1 when the
// link is made, the link connects to the server "pusher" (an attempt every 500 ms until one
// succeeds, 41 at most) and, once connected, tells it what was asked for before; otherwise it
// stays inert for the run. Every command is logged;
// it reaches the pusher only while "/recoder/enable" reads 1 (read on every command) and the
// socket is connected.
//
// A command is its name, each field behind "<****>", and the terminator "<-->" once.
class PusherHelper : public QObject
{
    Q_OBJECT

public:
    static PusherHelper *getInstance();

    // Logs the command, keeps the push state (a START_PUSH while pushing is dropped, STOP_PUSH
    // ends pushing) and writes it with the terminator appended when it has none.
    void writeToPusher(QString command);
    // true: SET_LOG_INFO now and START_PUSH 700 ms later, built from the class state of then;
    // false: STOP_PUSH.
    void notifyPusherStartPushOrNot(bool start);
    // START_LOCAL_RECORD_VIDEO or STOP_LOCAL_RECORD_VIDEO.
    void notifyPusherRecordVideoOrNot(bool start);
    // MUTE_MICROPHON with 1 (muted) or 0: the pushed stream's microphone.
    void notifyPusherMuteMicrophone(bool mute);
    // The server-time offset (the local clock minus the message server's, in milliseconds) and
    // the service's address, as the "set_values" message.
    void notifyPusherSetValues(qint64 diffTimeMs);
    // SET_LOG_INFO: who is logged in, in which class; always true.
    bool setLogInfo();

    // The JSON text of the last "set_values" message; empty before the first.
    QByteArray lastSetValuesMessage() const { return m_lastSetValues; }
    bool isPushing() const { return m_pushing; }
    bool isConnected() const;

signals:
    // One message of the pusher, its terminator removed.
    void tavoraReceivePusherCmd(QString strOneCmd);

public slots:
    // Raw: no log, no ini check, no terminator.
    void _writeCMD(QString cmd);

private slots:
    void onReadyRead();
    void onConnectTimerTimeout();

private:
    PusherHelper();

    // START_PUSH (true) or START_LOCAL_RECORD_VIDEO (false) from the current class state.
    QString buildStartCommand(bool push) const;
    // Brings a newly connected pusher to what was asked for before.
    void replayState();

    QLocalSocket *m_pSocket = nullptr; // child; null while the link is inert
    bool m_pushing = false;
    bool m_localRecording = false;
    QString m_lastPushCmd;             // the START_PUSH that set m_pushing, terminator included
    QTimer *m_pConnectTimer;           // child
    int m_connectAttempts = 0;
    QByteArray m_lastSetValues;
};
