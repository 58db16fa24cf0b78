// Masking of secret values in logged URLs, form bodies and JSON.
#include <corekit/secretredactor.h>

#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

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
        {"passwordHint=a&codec=b&barcode=c", "passwordHint=a&codec=b&barcode=c"},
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
    };
    for (const auto &c : cases)
        EXPECT_EQ(SecretRedactor::redact(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST(SecretRedactor, KeysAndJsonValues)
{
    EXPECT_TRUE(SecretRedactor::isSecretKey(QStringLiteral("Password")));
    EXPECT_TRUE(SecretRedactor::isSecretKey(QStringLiteral("AUTH_TOKEN")));
    EXPECT_FALSE(SecretRedactor::isSecretKey(QStringLiteral("statusCode")));
    EXPECT_FALSE(SecretRedactor::isSecretKey(QStringLiteral("httpSign")));

    const QJsonObject in{{QStringLiteral("pwd"), QStringLiteral("p")},
                         {QStringLiteral("user"), QStringLiteral("u")}};
    const QJsonObject out = SecretRedactor::redactJson(in).toObject();
    EXPECT_EQ(out.value(QStringLiteral("pwd")).toString(), QStringLiteral("***"));
    EXPECT_EQ(out.value(QStringLiteral("user")).toString(), QStringLiteral("u"));
}
