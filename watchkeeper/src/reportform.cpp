// The log daemon's form body.
#include <watchkeeper/reportform.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>

namespace reportform {

QString percentEncode(const QString &text)
{
    // Qt keeps exactly the unreserved characters and writes upper-case digits.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString clientInfo(const QString &deviceId, const QString &version)
{
    // QJsonObject orders its keys by name, which is the order wanted here.
    const QJsonObject info{{QStringLiteral("deviceID"), deviceId}, {QStringLiteral("version"), version}};
    return QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
}

QString formBody(const QJsonArray &records, qint64 clientTimeMs, const QString &clientInfo, const QString &clientIp)
{
    const QString content = QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
    return QStringLiteral("module=pcclient") + QStringLiteral("&log_content=") + percentEncode(content)
           + QStringLiteral("&client_time=") + QString::number(clientTimeMs) + QStringLiteral("&client_info=")
           + percentEncode(clientInfo) + QStringLiteral("&client_ip=") + clientIp;
}

QString chooseLocalIpv4(const QList<QHostAddress> &addresses)
{
    const QHostAddress loopback(QHostAddress::LocalHost);
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != loopback)
            return address.toString();
    }
    return loopback.toString();
}

QString localIpv4()
{
    static const QString address = chooseLocalIpv4(QNetworkInterface::allAddresses());
    return address;
}

} // namespace reportform
