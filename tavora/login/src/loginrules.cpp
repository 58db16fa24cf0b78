#include "loginrules.h"

#include <common/starturl.h>

#include <corekit/digests.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace loginrules {

namespace {

QString trMediator(const char *text)
{
    return QCoreApplication::translate("LoginMediator", text);
}

// The reply as a JSON object; empty for a body that is no JSON object.
QJsonObject replyObject(const QString &response)
{
    return QJsonDocument::fromJson(response.toUtf8()).object();
}

QString percentDecoded(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString uidName(int uid, const QString &name)
{
    return name.isEmpty() ? QString::number(uid) : name;
}

} // namespace

QString formText(const Fields &fields)
{
    QStringList pairs;
    for (const auto &field : fields) {
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(field.first)) + QLatin1Char('=')
                     + QString::fromLatin1(QUrl::toPercentEncoding(field.second)));
    }
    return pairs.join(QLatin1Char('&'));
}

QMap<QString, QString> fieldMap(const Fields &fields)
{
    QMap<QString, QString> map;
    for (const auto &field : fields)
        map.insert(field.first, field.second);
    return map;
}

QString networkErrorText(int qtCode, int httpCode, const QString &response)
{
    QString text;
    if (qtCode >= 1 && qtCode <= 99)
        text = trMediator("network layer errors!");
    else if (qtCode >= 101 && qtCode <= 199)
        text = trMediator("network proxy errors!");
    else if (qtCode >= 201 && qtCode <= 299)
        text = trMediator("network content errors!");
    else if (qtCode >= 301 && qtCode <= 399)
        text = trMediator("network protocol errors!");
    else if (qtCode >= 401 && qtCode <= 499)
        text = trMediator("network server side errors!");
    else
        text = trMediator("unknown network errors!");
    if (httpCode == 0)
        text = trMediator("network anomaly, please check your network!");
    text += trMediator("\nerror:%1, status:%2").arg(qtCode).arg(httpCode);
    if (!response.isEmpty())
        text += QLatin1Char('\n') + response;
    return text;
}

PwdKeyReply judgePwdKeyReply(const QString &response)
{
    const QJsonObject reply = replyObject(response);
    PwdKeyReply result;
    if (!reply.value(QStringLiteral("success")).toBool()) {
        result.info = reply.value(QStringLiteral("info")).toString();
        return result;
    }
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!data.isObject()) {
        result.kind = PwdKeyReply::NoData;
        return result;
    }
    result.kind = PwdKeyReply::Key;
    result.pwdkey = data.toObject().value(QStringLiteral("pwdkey")).toString();
    return result;
}

SmsReply judgeSmsReply(const QString &response)
{
    const QJsonObject reply = replyObject(response);
    SmsReply result;
    if (reply.value(QStringLiteral("success")).toBool()) {
        result.sent = true;
        return result;
    }
    // The code must be a JSON number to name a case: a text code shows the server's text.
    const int code = reply.value(QStringLiteral("errorCode")).toInt();
    result.message = reply.value(QStringLiteral("info")).toString();
    if (code == 30) {
        result.message = trMediator("Account is at risk, please try again after 1 hour!");
    } else if (code == 50) {
        const QJsonValue data = reply.value(QStringLiteral("data"));
        if (data.isObject()) {
            result.message = trMediator("%1 seconds left to send text messages again")
                                 .arg(data.toObject().value(QStringLiteral("cdSecs")).toInt());
        }
    }
    return result;
}

LoginReply judgeLoginReply(const QString &response, int clientType)
{
    const QJsonObject reply = replyObject(response);
    LoginReply result;
    if (!reply.value(QStringLiteral("success")).toBool()) {
        // The code is read as text: a numeric 90 is no password-error code.
        const int code = reply.value(QStringLiteral("errorCode")).toString().toInt();
        result.message = code == 90 ? trMediator("There are too many password errors.Please contact customer service or "
                                                 "try again tomorrow!")
                                    : reply.value(QStringLiteral("info")).toString();
        return result;
    }
    const QJsonValue dataValue = reply.value(QStringLiteral("data"));
    if (!dataValue.isObject()) {
        result.kind = LoginReply::NoData;
        return result;
    }
    const QJsonObject data = dataValue.toObject();
    result.session.ticket = data.value(QStringLiteral("ticket")).toString();
    const QJsonValue urls = data.value(QStringLiteral("commonUrlList"));
    if (urls.isObject())
        result.session.landingPageUrl = percentDecoded(urls.toObject().value(QStringLiteral("schedule")).toString());

    const bool student = clientType == 1;
    QJsonValue list = data.value(QStringLiteral("studentList"));
    if (!data.contains(QStringLiteral("studentList")))
        list = data.value(QStringLiteral("teacher"));
    const bool hasList = data.contains(QStringLiteral("studentList")) || data.contains(QStringLiteral("teacher"));

    if (!student) {
        // The teacher client admits a teacher who may teach, and nothing else: a reply that names
        // no teacher (a parent's students, or no account at all) is refused like a non-caster.
        const QJsonObject teacher = list.toObject();
        if (!hasList || !list.isObject() || !teacher.value(QStringLiteral("caster")).toBool()) {
            result.kind = LoginReply::NotCaster;
            result.message = trMediator("only support caster login!");
            return result;
        }
        const int uid = teacher.value(QStringLiteral("uid")).toInt();
        result.name = uidName(uid, teacher.value(QStringLiteral("realName")).toString());
        result.avatar = percentDecoded(teacher.value(QStringLiteral("avatar")).toString());
        result.session.persons.insert(uid, QVariantMap{{QStringLiteral("uid"), uid},
                                                       {QStringLiteral("realName"), result.name},
                                                       {QStringLiteral("avatar"), result.avatar},
                                                       {QStringLiteral("master"), teacher.value(QStringLiteral("master")).toBool()},
                                                       {QStringLiteral("caster"), true}});
        result.userId = QString::number(uid);
        result.userType = 3;
        result.kind = LoginReply::LoggedIn;
        return result;
    }

    if (!hasList) {
        result.kind = LoginReply::NoAccount;
        return result;
    }
    int uid = -1;
    for (const QJsonValue &value : list.toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject person = value.toObject();
        uid = person.value(QStringLiteral("uid")).toInt();
        result.name = uidName(uid, person.value(QStringLiteral("realName")).toString());
        result.avatar = percentDecoded(person.value(QStringLiteral("avatar")).toString());
        const quint64 switched = quint64(person.value(QStringLiteral("switchDatetime")).toDouble());
        result.session.persons.insert(uid, QVariantMap{{QStringLiteral("uid"), uid},
                                                       {QStringLiteral("realName"), result.name},
                                                       {QStringLiteral("gender"), person.value(QStringLiteral("gender")).toString()},
                                                       {QStringLiteral("avatar"), result.avatar},
                                                       {QStringLiteral("switchDatetime"), switched}});
    }
    result.userId = QString::number(uid);
    result.userType = 1;
    result.kind = LoginReply::LoggedIn;
    return result;
}

QString courseErrorText(const QString &tag, int qtCode, int httpCode, const QString &response)
{
    const QString label = tag == QLatin1String("pevraCopyCourseSign") ? QStringLiteral("copy course")
                                                                      : QStringLiteral("synchronism course");
    return QCoreApplication::translate("LoginProxy", "%1 http error, qt code:%2, http code:%3, resopnse:%4")
        .arg(label)
        .arg(qtCode)
        .arg(httpCode)
        .arg(response);
}

QJsonObject joinDataOfCopy(const QJsonObject &data)
{
    return QJsonObject{
        {QStringLiteral("live_id"), data.value(QStringLiteral("live_id")).toString()},
        {QStringLiteral("app_id"), data.value(QStringLiteral("app_id")).toString()},
        {QStringLiteral("avatar_url"), data.value(QStringLiteral("avatar_url")).toString()},
        {QStringLiteral("nickname"), data.value(QStringLiteral("nickname")).toString()},
        {QStringLiteral("room_index"), data.value(QStringLiteral("room_index")).toInt()},
        {QStringLiteral("sign"), data.value(QStringLiteral("sign")).toString()},
        {QStringLiteral("timestamp"), QJsonValue(data.value(QStringLiteral("timestamp")).toVariant().toLongLong())},
        {QStringLiteral("user_id"), data.value(QStringLiteral("user_id")).toString()},
        {QStringLiteral("user_type"), data.value(QStringLiteral("user_type")).toInt()},
    };
}

QString authTokenAppId(int clientType)
{
    return clientType == 1 ? QStringLiteral("qt_stu") : QStringLiteral("qt_teacher");
}

QString authToken(int clientType, const QString &uid, qint64 timeMs, const QString &ticket, const QString &key)
{
    const QString appId = authTokenAppId(clientType);
    const QString time = QString::number(timeMs);
    const QString sign = totalcommon::toMD5(QStringLiteral("app_id=") + appId + QStringLiteral("&ticket=") + ticket +
                                            QStringLiteral("&time=") + time + QStringLiteral("&uid=") + uid + key);
    bool decimal = !uid.isEmpty();
    for (const QChar c : uid)
        decimal = decimal && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const auto quoted = [](const QString &text) {
        // A one-element array gives the text's JSON form with its escapes; strip the brackets.
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    };
    const QString json = QStringLiteral("{\"app_id\":") + quoted(appId) + QStringLiteral(",\"uid\":") +
                         (decimal ? uid : quoted(uid)) + QStringLiteral(",\"time\":") + time +
                         QStringLiteral(",\"sign\":") + quoted(sign) + QLatin1Char('}');
    return corekit::toBase64(json);
}

Fields startUrlPairs(const QString &startUrl)
{
    QString query = corekit::decodeStartUrl(startUrl);
    if (query.endsWith(QLatin1Char('/')))
        query.chop(1);
    Fields pairs;
    for (const QString &part : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int at = part.indexOf(QLatin1Char('='));
        if (at > 0)
            pairs.append({part.left(at), part.mid(at + 1)});
    }
    return pairs;
}

QJsonObject joinDataOfStartUrl(const QString &startUrl)
{
    QJsonObject data;
    for (const auto &pair : startUrlPairs(startUrl)) {
        if (pair.first == QLatin1String("room_index") || pair.first == QLatin1String("user_type"))
            data.insert(pair.first, pair.second.toInt());
        else if (pair.first == QLatin1String("timestamp"))
            data.insert(pair.first, double(pair.second.toLongLong()));
        else
            data.insert(pair.first, pair.second);
    }
    return data;
}

QStringList hostsOf(const QStringList &addresses)
{
    QStringList hosts;
    for (const QString &address : addresses) {
        const QString text = address.trimmed();
        if (text.isEmpty())
            continue;
        // A bare "host[:port]" is read as an address of that host.
        const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
        const QString host = url.isValid() ? url.host().toLower() : QString();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

WebLogin webLoginOfStartUrl(const QString &startUrl, const QStringList &allowedHosts)
{
    WebLogin login;
    if (!startUrl.contains(QLatin1String("tavora://"))) {
        login.refusal = QStringLiteral("no tavora:// start URL");
        return login;
    }
    for (const auto &pair : startUrlPairs(startUrl)) {
        if (!pair.second.isEmpty())
            login.values.insert(pair.first, pair.second);
    }
    const QString landing = login.values.take(QStringLiteral("landing_page"));
    if (!landing.isEmpty()) {
        const QUrl url(landing, QUrl::StrictMode);
        const bool allowed = url.isValid() && url.scheme() == QLatin1String("https") &&
                             allowedHosts.contains(url.host(), Qt::CaseInsensitive);
        if (allowed)
            login.landingPage = landing;
        else
            login.landingPageIgnored = true;
    }
    if (login.values.value(QStringLiteral("ticket")).isEmpty() || login.values.value(QStringLiteral("user_id")).isEmpty()) {
        login.refusal = QStringLiteral("the start URL lacks ticket or user_id");
        return login;
    }
    login.accepted = true;
    return login;
}

QStringList drawnServerList(QStringList ips, quint32 draw)
{
    if (draw % 3 == 2 && !ips.isEmpty())
        ips.append(ips.takeFirst());
    return ips;
}

} // namespace loginrules
