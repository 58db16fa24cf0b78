/*
 * Answers the connection's signals with notifications and dialogs. A loss opens the reconnecting
 * tip in a nested event loop, and a reconnect, a further loss, leaving the room or destruction
 * closes it through m_pTipDialog. Both the kick and the tip's button send LeaveLiveroom, whose
 * handler in the mediator calls closeTipAndLeaveRoom, so the client's leaveRoom() is reached by
 * one path.
 */
#include "applicationproxy.h"

#include <app/appnotifications.h>
#include <app/notify.h>

#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>

#include <wirelink/wirelink.h>

#include <QCoreApplication>

ApplicationProxy::ApplicationProxy(QObject *parent)
    : QObject(parent)
    , Proxy(QStringLiteral("ApplicationProxy"))
    , m_pClient(WireLink::getInstance())
{
    connect(m_pClient, &WireLink::kickByServer, this, &ApplicationProxy::onKickByServer);
    connect(m_pClient, &WireLink::connectionLostInRoom, this, &ApplicationProxy::onConnectionLostInRoom);
    connect(m_pClient, &WireLink::reConnectedSuccess, this, &ApplicationProxy::onReconnected);
}

ApplicationProxy::~ApplicationProxy()
{
    closeTipDialog();
}

void ApplicationProxy::closeTipAndLeaveRoom()
{
    closeTipDialog();
    m_pClient->leaveRoom();
}

void ApplicationProxy::onKickByServer(QString, QString)
{
    // The room is left before the sign-out is announced, so features drop their room state first.
    notify::send<notify::LeaveLiveroom>();
    notify::send<notify::LoginOut>();
    // Neither a reconnection nor a reported loss may follow the kick.
    m_pClient->setLeaveRoom(true);

    auto *notice = new KXConfirmDialog(
        nullptr, tr("Tips"),
        tr("your account is logged in another location,and you have been forced to login out.If it is not your own "
           "operation,your password may have been compromised.we recommend that you change your password in a "
           "timely manner."),
        KXConfirmDialog::OkButton, true, KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
    // The notice has no parent window, so this hint is what keeps it above the others.
    notice->setWindowFlags(notice->windowFlags() | Qt::WindowStaysOnTopHint);
    notice->setModel();
    // Blocks until the notice is dismissed; the exit below would otherwise end the program before
    // it could be read.
    notice->exec();
    QCoreApplication::exit(0);
}

void ApplicationProxy::onConnectionLostInRoom()
{
    notify::send<notify::LostConnectInRoom>();
    // A second loss replaces the earlier tip, so no more than one is open.
    closeTipDialog();

    auto *tip = new KXConfirmDialog(DataSingleton::Instance()->m_pTopWidget, tr("Tips"),
                                    tr("The network is unstable, reconnecting..."), KXConfirmDialog::OkButton, false,
                                    tr("leave room"), tr("cancel"), false, nullptr);
    tip->setWindowFlags(tip->windowFlags() | Qt::WindowStaysOnTopHint);
    // Stored before exec(), which blocks: closeTipDialog can reach the running tip only through
    // this member.
    m_pTipDialog = tip;
    // Re-entrancy point: a reconnect or a later loss closes this tip inside its own loop, and
    // then only the result below counts; the member may already hold another tip.
    if (tip->exec() != KXConfirmDialog::Ok)
        return;
    m_pClient->setLeaveRoom(true);
    notify::send<notify::LeaveLiveroom>();
}

void ApplicationProxy::onReconnected()
{
    notify::send<notify::ReConnectSuccess>();
    closeTipDialog();
}

void ApplicationProxy::closeTipDialog()
{
    KXConfirmDialog *tip = m_pTipDialog;
    if (!tip)
        return;
    // Cleared before hide(), so a nested call finds nothing left to close. The tip may still be
    // inside its exec(), hence deleteLater() and not delete.
    m_pTipDialog = nullptr;
    tip->hide();
    tip->disconnect();
    tip->deleteLater();
}
