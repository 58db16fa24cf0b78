// The class statistics' rules.
#include "staticrules.h"

#include <corekit/digests.h>

#include <QJsonDocument>
#include <QMap>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace staticrules {

namespace {

// Both sample kinds share this envelope and differ only in body and type. The time goes in as a
// JSON number here, while the forms carry their timestamp as text.
QJsonObject entry(qint64 gatherTime, const QJsonObject &body, const char *type)
{
    return QJsonObject{{QStringLiteral("gather_time"), QJsonValue(gatherTime)},
                       {QStringLiteral("log_body"), body},
                       {QStringLiteral("log_type"), QString::fromLatin1(type)}};
}

QString ms(qint64 value)
{
    return QString::number(value);
}

Form signedForm(Form form, const QString &signKey)
{
    // The sign is computed before the append takes place, so it covers the items above it and not
    // itself. It has to come last: an item added afterwards would be sent unsigned.
    form.append({QStringLiteral("sign"), signOf(form, signKey)});
    return form;
}

} // namespace

QJsonObject networkEntry(const AgoraNetworkQuality &sample)
{
    // The cast picks the 64-bit JSON number, which has room for ids above 2147483647.
    const QJsonObject body{{QStringLiteral("uid"), qint64(sample.uid)},
                           {QStringLiteral("txQuality"), sample.txQuality},
                           {QStringLiteral("rxQuality"), sample.rxQuality}};
    return entry(sample.gatherTime, body, "onNetworkQuality");
}

QJsonObject audioEntry(const AgoraAudioQuality &sample)
{
    const QJsonObject body{{QStringLiteral("uid"), qint64(sample.uid)},
                           {QStringLiteral("quality"), sample.quality},
                           {QStringLiteral("delay"), int(sample.delay)},
                           {QStringLiteral("lost"), int(sample.lost)}};
    return entry(sample.gatherTime, body, "onAudioQuality");
}

QString batchText(const QJsonArray &entries)
{
    // This exact text is both signed and sent as the content item, so it must not be formatted
    // again after signing.
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

Form statisticsForm(const Sender &sender, qint64 timestampMs, const QString &content, const QString &signKey)
{
    // The list order is the order in the request body. The signature does not depend on it, since
    // signOf sorts the items by name.
    return signedForm({{QStringLiteral("app_id"), sender.appId},
                       {QStringLiteral("timestamp"), ms(timestampMs)},
                       {QStringLiteral("device_type"), QStringLiteral("pc")},
                       {QStringLiteral("live_id"), sender.liveId},
                       {QStringLiteral("user_id"), sender.userId},
                       {QStringLiteral("user_type"), QString::number(sender.userType)},
                       {QStringLiteral("ip"), sender.ip},
                       {QStringLiteral("content"), content}},
                      signKey);
}

Form networkLogForm(const Sender &sender, qint64 timestampMs, int bandwidth, int packetLoss, const QString &signKey)
{
    return signedForm({{QStringLiteral("app_id"), sender.appId},
                       {QStringLiteral("band_width"), QString::number(bandwidth)},
                       {QStringLiteral("ip"), sender.ip},
                       {QStringLiteral("live_id"), sender.liveId},
                       {QStringLiteral("log_type"), QStringLiteral("public-class")},
                       {QStringLiteral("packet_lost"), QString::number(packetLoss)},
                       {QStringLiteral("timestamp"), ms(timestampMs)},
                       {QStringLiteral("user_id"), sender.userId}},
                      signKey);
}

QString signOf(const Form &form, const QString &signKey)
{
    // The map does the sorting by name. Names must be unique within a form: of two equal names
    // only the later value would be signed, while queryOf would send both.
    QMap<QString, QString> items;
    for (const auto &item : form)
        items.insert(item.first, item.second);
    return totalcommon::hMacSha256(totalcommon::signingText(items), signKey, false);
}

QUrlQuery queryOf(const Form &form)
{
    QUrlQuery query;
    for (const auto &item : form) {
        // Encoded by hand because QUrlQuery leaves a plus sign as it is: "a+b" goes in as "a%2Bb".
        // The encoded text is pure ASCII, so fromLatin1 loses nothing.
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(item.first)),
                           QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    }
    return query;
}

bool applyPusherMessage(const QString &message, PusherStatus &status)
{
    if (message.isEmpty())
        return false;
    // Empty parts are kept so that a message with an empty value still has three fields and reads
    // as 0. A value that itself contains the separator gives four fields and is refused.
    const QStringList fields = message.split(QStringLiteral("<****>"), Qt::KeepEmptyParts);
    if (fields.size() != 3 || fields.at(0) != QLatin1String("update_network_status"))
        return false;
    const QString &value = fields.at(2);
    // A type that is not a number reads as 0 and ends in the default branch: the status stays as
    // it was, yet the message counts as handled.
    switch (fields.at(1).toInt()) {
    case 1:
        // 0.29 times 100 lies just below 29 in double precision: 28, as the pusher's readers see it.
        status.packetLoss = int(std::trunc(value.toDouble() * 100));
        break;
    case 2:
        status.delay = value.toLongLong();
        break;
    case 3:
        // Parsed in 64 bits and then cut: 4294967297 becomes 1, where toInt would have failed and
        // given 0.
        status.bandwidth = int(value.toLongLong());
        break;
    default:
        break;
    }
    return true;
}

} // namespace staticrules
