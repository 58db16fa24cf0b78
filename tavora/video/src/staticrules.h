// The class statistics' rules: the batch entries of the RTC quality samples, the two signed
// forms, and the pusher's network status. Pure functions: the caller brings the room, the time
// and the keys.
#pragma once

#include <video/agoraquality.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace staticrules {

// One form item: name and value as they are (the sign is over these texts).
using Form = QList<QPair<QString, QString>>;

// Who sends: the application id (key text 0) and the room record's fields.
struct Sender
{
    QString appId;
    QString liveId;
    QString userId;
    int userType = 0;
    QString ip;
};

// The last network status the pusher told: packet loss in percent, delay and bandwidth.
struct PusherStatus
{
    int packetLoss = 0;
    qint64 delay = 0;
    int bandwidth = 0;
};

// {"gather_time", "log_body", "log_type"} of one sample.
QJsonObject networkEntry(const AgoraNetworkQuality &sample);
QJsonObject audioEntry(const AgoraAudioQuality &sample);
// The batch as compact JSON text, its entries in the given order.
QString batchText(const QJsonArray &entries);

// The statistics form: app_id, timestamp, device_type ("pc"), live_id, user_id, user_type, ip,
// content, then sign.
Form statisticsForm(const Sender &sender, qint64 timestampMs, const QString &content, const QString &signKey);
// The open class's network log: app_id, band_width, ip, live_id, log_type ("public-class"),
// packet_lost, timestamp, user_id, then sign.
Form networkLogForm(const Sender &sender, qint64 timestampMs, int bandwidth, int packetLoss, const QString &signKey);
// HMAC-SHA256 (the key as plain text) of every item but "sign", sorted by name, as name=value
// joined by "&".
QString signOf(const Form &form, const QString &signKey);
// The form as a query whose values are percent-encoded, every character that is not unreserved
// included ("+" would read as a blank): its FullyEncoded text is the form body.
QUrlQuery queryOf(const Form &form);

// One pusher message, its terminator removed: "update_network_status<****><type><****><value>"
// sets the packet loss (type 1, the rate times 100, truncated), the delay (2) or the bandwidth (3,
// kept in 32 bits); another type changes nothing. True when the message is a network status (three
// fields and that name), whatever its type; a value that does not parse reads as 0.
bool applyPusherMessage(const QString &message, PusherStatus &status);

} // namespace staticrules
