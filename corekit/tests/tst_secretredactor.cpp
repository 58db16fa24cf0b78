// Masking of secret values in logged URLs, form bodies and JSON.
#include <corekit/secretredactor.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}

TEST(SecretRedactor, Texts)
{
    const std::pair<const char *, const char *> cases[] = {
        // URLs: only the query's secret values go.
        {"https://h.tavora.com/api/login?mobile=138&password=abc&sign=f00d#top",
         "https://h.tavora.com/api/login?mobile=138&password=***&sign=***#top"},
        {"https://h/x?TOKEN=t1&Ticket=t2&auth_token=t3&secret=s&pwd=p&code=1234",
         "https://h/x?TOKEN=***&Ticket=***&auth_token=***&secret=***&pwd=***&code=***"},
        {"/i/device/log/upload?app_id=7&timestamp=1", "/i/device/log/upload?app_id=7&timestamp=1"},
        {"https://h/plain", "https://h/plain"},
        // Form bodies, with a percent-encoded key and an empty value that hides nothing.
        {"mobile=138&password=enc%2Fpw&%70wd=x&code=", "mobile=138&password=***&%70wd=***&code="},
        // The login's bodies and replies: the SMS code and the password key.
        {"mobile=138&loginType=1&smsCaptcha=123456", "mobile=138&loginType=1&smsCaptcha=***"},
        {R"({"success":true,"data":{"pwdkey":"00ff"}})", R"({"data":{"pwdkey":"***"},"success":true})"},
        // Keys are judged by their words: a password's hint is the password's business, a
        // codec or a bar code is not.
        {"passwordHint=a&codec=b&barcode=c", "passwordHint=***&codec=b&barcode=c"},
        // A form body whose value holds a URL is still a form body.
        {"password=a?b&next=https://h/y", "password=***&next=https://h/y"},
        // JSON: secret members at any depth, URLs inside strings; numbers stay.
        {R"({"code":0,"data":{"ticket":"T-1","list":[{"token":"x"}],"url":"https://h/p?ticket=T-1"}})",
         R"({"code":0,"data":{"list":[{"token":"***"}],"ticket":"***","url":"https://h/p?ticket=***"}})"},
        // Numbers: the result code stays readable, a numeric password does not.
        {R"({"code":403,"data":{"pwd":123456,"Token":42,"count":7,"sign":true}})",
         R"({"code":403,"data":{"Token":"***","count":7,"pwd":"***","sign":true}})"},
        {R"(  {"msg":"ok","data":{"uid":1}} )", R"(  {"msg":"ok","data":{"uid":1}} )"},
        {R"([{"sign":"abc"},{"auth_token":{"v":1}}])", R"([{"sign":"***"},{"auth_token":"***"}])"},
        // Not JSON after all, and plain text.
        {"{not json", "{not json"},
        {"timeout(user defined:5000ms)", "timeout(user defined:5000ms)"},
        {"", ""},

        // A URL's user information and a fragment of pairs (tokens handed to a page).
        {"https://teacher:hunter2@h.example/p?x=1", "https://***@h.example/p?x=1"},
        {"rtmp://push-key@live.example:1935/app/stream", "rtmp://***@live.example:1935/app/stream"},
        {"https://h/cb#access_token=T&state=s&expires_in=60", "https://h/cb#access_token=***&state=s&expires_in=60"},
        {"https://h/p#section-2", "https://h/p#section-2"},
        {"?session_id=abc&page=2", "?session_id=***&page=2"},
        // URLs inside free text, as error texts name them.
        {"Error transferring https://h/f?ticket=T1&n=2 - server replied: Not Found",
         "Error transferring https://h/f?ticket=***&n=2 - server replied: Not Found"},
        {"load a.cpp::run failed, url:https://u:p@h/x and \"ftp://h/y?pwd=1\"",
         "load a.cpp::run failed, url:https://***@h/x and \"ftp://h/y?pwd=***\""},
        // Values inside values: JSON in a form, a form in JSON, percent-encoded URLs.
        {R"({"body":"mobile=1&passwd=p","argv":"{\"securityToken\":\"s\"}"})",
         R"({"argv":"{\"securityToken\":\"***\"}","body":"mobile=1&passwd=***"})"},
        {"next=https%3A%2F%2Fh%2Fp%3Fticket%3DT1&x=1", "next=https%3A%2F%2Fh%2Fp%3Fticket%3D%2A%2A%2A&x=1"},
        {R"(data={"accessKeyId":"AK","bucket":"b"})", R"(data={"accessKeyId":"***","bucket":"b"})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SecretRedactor::redact(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST(SecretRedactor, KeysByTheirWords)
{
    const char *const secrets[] = {
        "password", "Password", "PassWord", "pass_word", "PWD", "passwd", "pwdkey", "pwdKey", "old_password_hash",
        "access_key_secret",
        "accessKeySecret", "AccessKeyId", "access-key", "accesskey", "security_token", "securityToken",
        "access_token", "AUTH_TOKEN", "x-auth-token", "ticket", "webTicket", "sign", "sign_type", "HTTPSign",
        "secret", "client_secret", "credential", "Credentials", "session", "session_id", "sessionId", "SESSIONID",
        "sessionKey", "code", "sms_code", "verifyCode", "statusCode", "error_code", "smsCaptcha", "captcha",
        "Captcha_Code",
    };
    for (const char *key : secrets)
        EXPECT_TRUE(SecretRedactor::isSecretKey(QString::fromLatin1(key))) << key;

    const char *const plain[] = {
        "user", "nickname", "codec", "barcode", "errorcode", "signal", "design", "assignee", "passport",
        "keyword", "access", "accessible", "key", "msgType", "msg_no", "app_id", "live_id", "function", "backup_wdir",
        "",
    };
    for (const char *key : plain)
        EXPECT_FALSE(SecretRedactor::isSecretKey(QString::fromLatin1(key))) << key;
}

TEST(SecretRedactor, JsonMembers)
{
    const QJsonObject in{{QStringLiteral("pwd"), QStringLiteral("p")},
                         {QStringLiteral("user"), QStringLiteral("u")}};
    const QJsonObject out = SecretRedactor::redactJson(in).toObject();
    EXPECT_EQ(out.value(QStringLiteral("pwd")).toString(), QStringLiteral("***"));
    EXPECT_EQ(out.value(QStringLiteral("user")).toString(), QStringLiteral("u"));

    // A number under a result-code key stays, under any other secret key it goes; booleans,
    // null and empty texts hide nothing.
    const std::pair<const char *, QJsonValue> members[] = {
        {"error_code", 5},         {"statusCode", 200},    {"code", 0},   {"sms_code", QStringLiteral("123456")},
        {"pwd", 123456},           {"session_id", 77},     {"sign", true}, {"token", QJsonValue::Null},
        {"token", QString()},      {"ticket", QJsonArray{1}},
    };
    const QJsonValue expected[] = {
        5, 200, 0, QStringLiteral("***"), QStringLiteral("***"), QStringLiteral("***"), true, QJsonValue::Null,
        QString(), QStringLiteral("***"),
    };
    for (size_t i = 0; i < std::size(members); ++i)
        EXPECT_EQ(SecretRedactor::redactMember(QString::fromLatin1(members[i].first), members[i].second), expected[i])
            << members[i].first;

    // A plain member is masked inside; a text member the same way.
    EXPECT_EQ(SecretRedactor::redactMember(QStringLiteral("url"), QJsonValue(QStringLiteral("https://h/?token=t"))),
              QJsonValue(QStringLiteral("https://h/?token=***")));
    EXPECT_EQ(SecretRedactor::redactMember(QStringLiteral("url"), QStringLiteral("https://h/?token=t")),
              QStringLiteral("https://h/?token=***"));
    EXPECT_EQ(SecretRedactor::redactMember(QStringLiteral("accessToken"), QStringLiteral("t")), QStringLiteral("***"));
    EXPECT_EQ(SecretRedactor::redactMember(QStringLiteral("accessToken"), QString()), QString());
}
