#include <pusherlink/pusherhelper.h>

#include <wirelink/wirelink.h>

#include <QJsonDocument>
#include <QJsonObject>

PusherHelper *PusherHelper::getInstance()
{
    static PusherHelper instance;
    return &instance;
}

void PusherHelper::notifyPusherSetValues(qint64 diffTimeMs)
{
    const QJsonObject data{{QStringLiteral("diff_time_msc"), diffTimeMs},
                           {QStringLiteral("http_server_ip"), WireLink::client_serverIp}};
    const QJsonObject message{{QStringLiteral("msg_type"), QStringLiteral("set_values")},
                              {QStringLiteral("data"), data}};
    m_lastSetValues = QJsonDocument(message).toJson(QJsonDocument::Compact);
}
