// The application's reactions to the connection: a kick ends the program, a loss inside a room
// shows a reconnecting tip with a way out, a reconnect takes the tip away; and leaving a room.
#pragma once

#include <pulsekit/proxy.h>

#include <QObject>
#include <QPointer>
#include <QString>

class KXConfirmDialog;
class WireLink;

// The application mediator's child, not registered with the facade. GUI thread only.
class ApplicationProxy : public QObject, public Proxy
{
    Q_OBJECT

public:
    explicit ApplicationProxy(QObject *parent);
    ~ApplicationProxy() override;

    // Takes the reconnecting tip away and leaves the room ("leave_liveroom").
    void closeTipAndLeaveRoom();

private:
    // The same account signed in elsewhere: out of the room, signed out, a notice, exit 0.
    void onKickByServer(QString userId, QString reason);
    // Runs the tip's own event loop until the user leaves, a reconnect or a later loss closes it.
    void onConnectionLostInRoom();
    void onReconnected();
    void closeTipDialog();

    QPointer<KXConfirmDialog> m_pTipDialog;
    WireLink *m_pClient;
};
