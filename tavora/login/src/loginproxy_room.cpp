// The login proxy towards the message server: the server's addresses and the room requests.
#include "loginproxy.h"

#include "loginrules.h"

#include <app/notify.h>
#include <login/loginnotifications.h>

#include <corekit/corekit.h>
#include <corekit/httpdnsutil.h>
#include <corekit/reportconstants.h>

#include <wirelink/course_info.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/liveconfiginfo.h>
#include <wirelink/wirelink.h>

#include <QRandomGenerator>
#include <QSettings>

namespace {

// The answer types the proxy takes (their wire values; the generated schema stays inside wirelink).
constexpr kodec::MsgType JoinRoomRes = kodec::MsgType(11);
constexpr kodec::MsgType ReJoinRes = kodec::MsgType(21);
constexpr kodec::MsgType GetLiveInfoRes = kodec::MsgType(51);
constexpr kodec::MsgType GetLiveConfigRes = kodec::MsgType(631);

QVariant setting(const QString &key)
{
    return CoreKit::Instance()->globalSettings()->value(key);
}

} // namespace

void LoginProxy::registerRoomAnswers()
{
    m_pWireLink->registerMsgResponseCall(
        {JoinRoomRes, ReJoinRes, GetLiveInfoRes, GetLiveConfigRes}, this);
}

void LoginProxy::useHttpDns()
{
    // Only the latest lookup may answer: a slower resolver of an earlier one is let go, so that
    // each lookup ends in one address list and one "comunication_ok".
    if (m_pHttpDns) {
        m_pHttpDns->disconnect(this);
        m_pHttpDns->deleteLater();
    }
    m_pHttpDns = new HttpDnsUtil(this);
    connect(m_pHttpDns, &HttpDnsUtil::getLocalIp, this, [](QString ip) { notify::send<notify::ComunicationIp>(&ip); });
    connect(m_pHttpDns, &HttpDnsUtil::getHostIps, this, &LoginProxy::onHostIps);
    connect(m_pHttpDns, &HttpDnsUtil::error, this, &LoginProxy::useBackMsnIps);
    m_pHttpDns->getHttpDns(setting(QStringLiteral("/msn/domain")).toString());
    m_pWireLink->setPort(setting(QStringLiteral("/msn/port")).toInt());
}

void LoginProxy::onHostIps(const QStringList &ips)
{
    m_pWireLink->setIps(ips);
    notify::send<notify::ComunicationOk>();
}

void LoginProxy::useBackMsnIps()
{
    m_pWireLink->setPort(setting(QStringLiteral("/msn/port")).toInt());
    const QStringList ips =
        setting(QStringLiteral("/msn/ips")).toString().split(QLatin1Char('/'), Qt::KeepEmptyParts);
    CoreKit::Instance()->logReport({ReportKey::Function, QStringLiteral("msn_ips")},
                                   {QStringLiteral("LoginProxy::useBackMsnIps"), ips.join(QLatin1Char(','))},
                                   ReportCategory::Flag);
    m_pWireLink->setIps(loginrules::drawnServerList(ips, QRandomGenerator::global()->generate()));
    notify::send<notify::ComunicationOk>();
}

void LoginProxy::joinRoom(JoinRoomInfo *info)
{
    m_pWireLink->joinRoom(info);
}

void LoginProxy::reJoinRoom()
{
    m_pWireLink->reJoinRoom();
}

void LoginProxy::leaveRoom()
{
    m_pWireLink->leaveRoom();
}

void LoginProxy::getCourseInfo()
{
    m_pWireLink->getCourseInfo();
}

void LoginProxy::getLiveConfigInfo()
{
    m_pWireLink->getLiveConfigInfo();
}

void LoginProxy::procMessage(kodec::MsgType type, Context *record)
{
    if (type == JoinRoomRes)
        notify::send<notify::LoginResult>(static_cast<JoinRoomInfo *>(record));
    else if (type == ReJoinRes)
        notify::send<notify::RejoinRoom>(static_cast<JoinRoomInfo *>(record));
    else if (type == GetLiveInfoRes)
        notify::send<notify::GetLiveInfo>(static_cast<course_info *>(record));
    else if (type == GetLiveConfigRes)
        notify::send<notify::GetLiveConfigRes>(static_cast<LiveConfigInfo *>(record));
}
