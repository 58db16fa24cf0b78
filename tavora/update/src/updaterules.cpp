/*
 * Turns the update's inputs into requests and decisions, without state of its own. The parameter
 * maps are signed into a query, and the service's answer is read into a CheckAnswer whose numbers
 * decide() compares. The remaining functions serve the download: which addresses it may use, what
 * its file is called, whether its bytes are right and how far it has come.
 */
#include "updaterules.h"

#include <corekit/digests.h>
#include <corekit/totalcommon.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace updaterules {

QMap<QString, QString> checkParameters(const QString &appId, int clientType, const QString &currentVersion,
                                       qint64 timestampMs, const QString &userId)
{
    return {{QStringLiteral("app_id"), appId},
            {QStringLiteral("client_type"), QString::number(clientType)},
            {QStringLiteral("current_version"), QString::number(totalcommon::productVersionToInt(currentVersion))},
            {QStringLiteral("os_type"), QStringLiteral("1")},
            {QStringLiteral("timestamp"), QString::number(timestampMs)},
            {QStringLiteral("user_id"), userId}};
}

QString checkUrl(const QString &checkAddress, const QMap<QString, QString> &parameters)
{
    return checkAddress + QLatin1Char('?') + totalcommon::signedQuery(parameters);
}

QMap<QString, QString> statusParameters(const QString &appId, const QString &currentVersion, int status,
                                        const QString &strategyId, qint64 timestampMs, const QString &userId)
{
    return {{QStringLiteral("app_id"), appId},
            {QStringLiteral("current_version"), currentVersion},
            {QStringLiteral("status"), QString::number(status)},
            {QStringLiteral("strategy_id"), strategyId},
            {QStringLiteral("timestamp"), QString::number(timestampMs)},
            {QStringLiteral("user_id"), userId}};
}

CheckAnswer readCheckAnswer(const QByteArray &body)
{
    // A body that does not parse gives an empty object, and each read below then falls back to 0,
    // false or an empty text.
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    CheckAnswer answer;
    answer.code = root.value(QStringLiteral("code")).toInt();
    answer.msg = root.value(QStringLiteral("msg")).toString();
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    VersionOffer &offer = answer.offer;
    // The version numbers as signed 64-bit numbers, whether the service sends them as numbers or texts.
    offer.versionNumber = data.value(QStringLiteral("version_number")).toVariant().toLongLong();
    offer.versionName = data.value(QStringLiteral("version_name")).toString();
    offer.forceUpdateVersion = data.value(QStringLiteral("force_update_version")).toVariant().toLongLong();
    offer.description = data.value(QStringLiteral("description")).toString();
    // Unlike the version numbers, the size is taken only from a whole JSON number that fits an
    // int; a text or a larger number reads as 0.
    offer.size = data.value(QStringLiteral("size")).toInt();
    offer.strategyId = data.value(QStringLiteral("strategy_id")).toString();
    offer.installerUrl = data.value(QStringLiteral("url")).toString();
    offer.installerMd5 = data.value(QStringLiteral("md5")).toString();
    offer.smartUpdate = data.value(QStringLiteral("can_smart_update")).toBool(false);
    offer.packageUrl = data.value(QStringLiteral("smart_update_url")).toString();
    offer.packageMd5 = data.value(QStringLiteral("smart_update_md5")).toString();
    return answer;
}

Decision decide(qint64 current, qint64 offered, qint64 forceUpdateVersion)
{
    // This test comes first so that a high forced version cannot turn an old offer into an update.
    // With 100 as current: 100 offered and 105 forced is UpToDate, 101 offered and 100 forced is
    // Optional, 101 and 101 is Forced.
    if (offered <= current)
        return Decision::UpToDate;
    return forceUpdateVersion > current ? Decision::Forced : Decision::Optional;
}

QString fileNameFromUrl(const QString &url)
{
    QString path = url;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole text; an
    // address ending in a slash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool checkMd5(const QByteArray &bytes, const QString &expected)
{
    return !bytes.isEmpty() && totalcommon::toMD5(bytes) == expected;
}

QString percentText(qint64 value, qint64 total)
{
    if (total <= 0)
        return QStringLiteral("0%");
    // Dividing as double first avoids overflow of value * 100. 1 of 3 gives 33%, 999 of 1000 gives
    // 99%, and a value above the total goes past 100%.
    return QString::number(qint64(double(value) / double(total) * 100)) + QLatin1Char('%');
}

QStringList downloadHosts(const QString &serviceDomain, const QStringList &listed)
{
    QStringList hosts;
    // "/http/domain" is an address; a bare host name reads as one too.
    QString serviceHost = QUrl(serviceDomain).host();
    // Without a scheme QUrl does not read a bare name as a host, so it is parsed again with one in
    // front.
    if (serviceHost.isEmpty())
        serviceHost = QUrl(QStringLiteral("https://") + serviceDomain).host();
    for (const QString &host : QStringList{serviceHost} + listed) {
        const QString trimmed = host.trimmed().toLower();
        if (!trimmed.isEmpty() && !hosts.contains(trimmed))
            hosts.append(trimmed);
    }
    return hosts;
}

bool isAllowedDownload(const QString &url, const QStringList &hosts)
{
    // Read as the request reads it, so that the host checked is the host asked.
    const QUrl address(url, QUrl::TolerantMode);
    // The host must equal an entry whole, so a subdomain needs its own; the entries must already
    // be lower case, as downloadHosts makes them.
    return address.isValid() && address.scheme() == QLatin1String("https") && address.userInfo().isEmpty()
           && hosts.contains(address.host().toLower());
}

} // namespace updaterules
