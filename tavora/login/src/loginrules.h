// The login's rules: request texts, the judgement of the login service's replies and their
// messages. Pure functions over texts and JSON; no widgets, no singletons.
#pragma once

#include "loginsession.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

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

} // namespace loginrules
