// The login's rules: request texts, the judgement of the login service's replies and their
// messages. Pure functions over texts and JSON; no widgets, no singletons.
#pragma once

#include "loginsession.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace loginrules {

using Fields = QList<QPair<QString, QString>>;

// The fields in their order as key=value joined by "&", keys and values percent-encoded (all
// but letters, digits and "-._~"), so that a "+", "&" or "=" in a value stays in that value.
// Values without such characters give the same bytes as plain concatenation.
QString formText(const Fields &fields);
// The same fields as a map, for the signed text (which takes the raw values).
QMap<QString, QString> fieldMap(const Fields &fields);

// The message of a reply that failed at the network or HTTP level: the error's category (or
// "network anomaly" when no HTTP status came), an "error:, status:" line and the server's text.
QString networkErrorText(int qtCode, int httpCode, const QString &response);

// A password-key reply.
struct PwdKeyReply
{
    enum Kind { Key, NoData, Refused } kind = Refused;
    QString pwdkey; // Key: "data"."pwdkey"
    QString info;   // Refused: the server's text (empty for a body that is no JSON)
};
PwdKeyReply judgePwdKeyReply(const QString &response);

// An SMS-code reply: sent, or the message to show (empty: nothing to show).
struct SmsReply
{
    bool sent = false;
    QString message;
};
SmsReply judgeSmsReply(const QString &response);

// A login reply (password or SMS code) for the client type.
struct LoginReply
{
    enum Kind {
        Refused,     // the server refused: message is the tip
        NoData,      // success without a "data" object: logged in, nothing else changes
        NoAccount,   // success with data but no account list: logged in with the new session
        NotCaster,   // the teacher client refuses an account that may not teach
        LoggedIn,    // the session and the current user below
    } kind = Refused;
    QString message;
    LoginSession session; // NoAccount, NotCaster, LoggedIn: the session as the reply fills it
    QString userId;       // LoggedIn: the current user
    QString name;
    QString avatar;
    int userType = 1;
};
LoginReply judgeLoginReply(const QString &response, int clientType);

// The message of a failed step of the course copy ("pevraAyncCourseSign" or "pevraCopyCourseSign").
QString courseErrorText(const QString &tag, int qtCode, int httpCode, const QString &response);
// The join data of a copied course, from the copy reply's "data".
QJsonObject joinDataOfCopy(const QJsonObject &data);

// The schedule page's auth token: Base64 of {"app_id","uid","time","sign"} written without
// spaces, sign being the MD5 of "app_id=..&ticket=..&time=..&uid=.." followed by the key text.
// The app id is "qt_stu" for the student client (type 1), "qt_teacher" otherwise. A decimal uid
// goes in as a number; any other text goes in as a JSON string, so that it cannot add members.
QString authToken(int clientType, const QString &uid, qint64 timeMs, const QString &ticket, const QString &key);
QString authTokenAppId(int clientType);

// The pairs of a start URL ("tavora://" and its percent-encoded or Base64 query), in order,
// each split at its first "=" (later "=" stay in the value); parts without "=" are left out,
// and one trailing "/" of the query is dropped.
Fields startUrlPairs(const QString &startUrl);
// The join data of a start URL: "room_index" and "user_type" as ints, "timestamp" as a 64-bit
// number, every other key as a text.
QJsonObject joinDataOfStartUrl(const QString &startUrl);

// What a web start hands over for the login, when it may log in at all.
struct WebLogin
{
    bool accepted = false;   // "tavora://" with at least "ticket" and "user_id"
    QString refusal;         // why not, for the record
    QMap<QString, QString> values; // the non-empty values by key
    QString landingPage;     // only an https address on an allowed host; empty otherwise
    bool landingPageIgnored = false; // one was given and refused
};
// The host names of service addresses ("https://host:port/..." or a bare "host[:port]"), lower
// case, each once, in order; empty and unreadable addresses give none.
QStringList hostsOf(const QStringList &addresses);

WebLogin webLoginOfStartUrl(const QString &startUrl, const QStringList &allowedHosts);

// The fixed message-server list after the draw: one draw in three (2 modulo 3) moves the first
// address to the end, so that the clients do not all try the same server first.
QStringList drawnServerList(QStringList ips, quint32 draw);

} // namespace loginrules
