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

QString formBody(const QStringList &records, qint64 clientTimeMs, const QString &clientInfo, const QString &clientIp)
{
    // One pass from the texts to the encoded bytes: a cycle of many rows would otherwise spend
    // most of its time copying megabytes of text between encodings.
    const QByteArray content =
        (QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8().toPercentEncoding();
    const QByteArray info = clientInfo.toUtf8().toPercentEncoding();
    QByteArray body;
    body.reserve(content.size() + info.size() + clientIp.size() + 80);
    body.append("module=pcclient&log_content=")
        .append(content)
        .append("&client_time=")
        .append(QByteArray::number(clientTimeMs))
        .append("&client_info=")
        .append(info)
        .append("&client_ip=")
        .append(clientIp.toUtf8());
    return QString::fromLatin1(body); // percent-encoded: ASCII only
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
