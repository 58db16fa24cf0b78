// The login's rules from tables: form texts, the failure messages, and the judgement of the
// password-key, SMS and login replies (error codes as numbers and as texts, the caster rule,
// parents with several students).
#include "loginrules.h"

#include <testsupport/qtprinters.h>

#include <QJsonDocument>
#include <QUrl>

#include <gtest/gtest.h>

using namespace loginrules;

// Each pair becomes name=value, joined by "&" in the order given: mobile, loginType, smsCaptcha is
// not alphabetical, so sorting the fields would break the second row. Letters, digits and "-._~"
// stay as they are, while other characters turn into the escapes of their UTF-8 bytes. A space is
// %20 and a plus sign %2B, since a bare "+" may be read as a space by a form decoder and would
// damage a base64 token. An empty value keeps its "name=", and no fields at all give an empty
// text.
TEST(LoginRules, FormTextKeepsEveryValueWhole)
{
    const struct
    {
        Fields fields;
        const char *text;
    } cases[] = {
        {{{"mobile", "13800001001"}}, "mobile=13800001001"},
        {{{"mobile", "1"}, {"loginType", "1"}, {"smsCaptcha", "042"}}, "mobile=1&loginType=1&smsCaptcha=042"},
        {{{"nickname", "Lin & Wei=1+2"}}, "nickname=Lin%20%26%20Wei%3D1%2B2"},
        {{{"auth_token", "eyJh+b/c=="}}, "auth_token=eyJh%2Bb%2Fc%3D%3D"},
        {{{"avatar_url", "https://h/a.png?x=1"}}, "avatar_url=https%3A%2F%2Fh%2Fa.png%3Fx%3D1"},
        {{{"name", QStringLiteral("王芳")}}, "name=%E7%8E%8B%E8%8A%B3"},
        {{{"empty", ""}, {"a-b_c.d~", "-._~"}}, "empty=&a-b_c.d~=-._~"},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formText(c.fields), QString::fromUtf8(c.text));
}

// The text is a sentence for the kind of error, then a line with both codes, then the response on
// a third line if there is one. Status 0 overrides the range of the Qt code: 203 with status 404
// is a content error, but 203 with status 0 is a network anomaly. The rows sit on the edges of the
// ranges: 99 still belongs to the network layer, 100 is unknown, 101 is a proxy error and 499 is
// still the server's side.
TEST(LoginRules, NetworkErrorTexts)
{
    const struct
    {
        int qtCode;
        int httpCode;
        const char *response;
        const char *text;
    } cases[] = {
        {203, 404, "gone", "network content errors!\nerror:203, status:404\ngone"},
        {203, 0, "", "network anomaly, please check your network!\nerror:203, status:0"},
        {1, 502, "", "network layer errors!\nerror:1, status:502"},
        {99, 200, "", "network layer errors!\nerror:99, status:200"},
        {101, 407, "", "network proxy errors!\nerror:101, status:407"},
        {301, 400, "", "network protocol errors!\nerror:301, status:400"},
        {401, 500, "oops", "network server side errors!\nerror:401, status:500\noops"},
        {499, 503, "", "network server side errors!\nerror:499, status:503"},
        {100, 200, "", "unknown network errors!\nerror:100, status:200"},
        {90000, 90000, "timeout(user defined:5000ms)",
         "unknown network errors!\nerror:90000, status:90000\ntimeout(user defined:5000ms)"},
        {6, 0, "", "network anomaly, please check your network!\nerror:6, status:0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(networkErrorText(c.qtCode, c.httpCode, QString::fromUtf8(c.response)), QString::fromUtf8(c.text));
}

// A reply counts as Refused unless it says success, so a page of HTML or an empty body ends there
// too, with no text to show. NoData is for a success whose "data" is absent or is not an object,
// such as the array [1].
TEST(LoginRules, PasswordKeyReplies)
{
    const struct
    {
        const char *reply;
        PwdKeyReply::Kind kind;
        const char *value; // the key, or the refusal's text
    } cases[] = {
        {R"({"success":true,"data":{"pwdkey":"00ff"}})", PwdKeyReply::Key, "00ff"},
        {R"({"success":true})", PwdKeyReply::NoData, ""},
        {R"({"success":true,"data":[1]})", PwdKeyReply::NoData, ""},
        {R"({"success":false,"info":"no account"})", PwdKeyReply::Refused, "no account"},
        {"<html>busy</html>", PwdKeyReply::Refused, ""},
        {"", PwdKeyReply::Refused, ""},
    };
    for (const auto &c : cases) {
        const PwdKeyReply reply = judgePwdKeyReply(QString::fromUtf8(c.reply));
        EXPECT_EQ(reply.kind, c.kind) << c.reply;
        // The value column stands for two fields: for a Key row it is compared with pwdkey, for
        // the others with info. The NoData rows therefore also check that no message is made up
        // for them.
        EXPECT_EQ(reply.kind == PwdKeyReply::Key ? reply.pwdkey : reply.info, QString::fromUtf8(c.value)) << c.reply;
    }
}

// Code 30 replaces the server's text with a fixed one, and code 50 builds its message from
// data.cdSecs, so 42 gives "42 seconds left...". Code 50 without that data falls back to info, as
// does a code with no rule of its own, such as 10. A sent SMS leaves the message empty, even
// though its reply carries cdSecs as well.
TEST(LoginRules, SmsReplies)
{
    const struct
    {
        const char *reply;
        bool sent;
        const char *message;
    } cases[] = {
        {R"({"success":true,"data":{"cdSecs":60}})", true, ""},
        {R"({"success":false,"errorCode":30,"info":"risk"})", false, "Account is at risk, please try again after 1 hour!"},
        {R"({"success":false,"errorCode":50,"info":"wait","data":{"cdSecs":42}})", false,
         "42 seconds left to send text messages again"},
        {R"({"success":false,"errorCode":50,"info":"wait"})", false, "wait"},
        // The code must be a number: a text code shows the server's text.
        {R"({"success":false,"errorCode":"50","info":"wait","data":{"cdSecs":42}})", false, "wait"},
        {R"({"success":false,"errorCode":"30","info":"risky"})", false, "risky"},
        {R"({"success":false,"errorCode":10,"info":"no account"})", false, "no account"},
        {"not json", false, ""},
    };
    for (const auto &c : cases) {
        const SmsReply reply = judgeSmsReply(QString::fromUtf8(c.reply));
        EXPECT_EQ(reply.sent, c.sent) << c.reply;
        EXPECT_EQ(reply.message, QString::fromUtf8(c.message)) << c.reply;
    }
}

// The opposite of the SMS rule: here the code must be a text, which is then compared by its
// numeric value, so "090" matches as well as "90". Sharing one way of reading the code between the
// two judgements would break one of these tables. A reply that is no JSON is a refusal with an
// empty message.
TEST(LoginRules, RefusedLogins)
{
    const char *const tooMany =
        "There are too many password errors.Please contact customer service or try again tomorrow!";
    const struct
    {
        const char *reply;
        const char *message;
    } cases[] = {
        {R"({"success":false,"errorCode":"90","info":"locked"})", tooMany},
        {R"({"success":false,"errorCode":"090","info":"locked"})", tooMany},
        // The code is read as text: a numeric 90 shows the server's text.
        {R"({"success":false,"errorCode":90,"info":"locked"})", "locked"},
        {R"({"success":false,"errorCode":"20","info":"wrong password"})", "wrong password"},
        {R"({"success":false})", ""},
        {"<html>", ""},
    };
    for (const auto &c : cases) {
        // A refusal must not depend on the client type, so each row runs for the student client
        // (1) and the teacher client (2) with the same expectation.
        for (int clientType : {1, 2}) {
            const LoginReply reply = judgeLoginReply(QString::fromUtf8(c.reply), clientType);
            EXPECT_EQ(reply.kind, LoginReply::Refused) << c.reply;
            EXPECT_EQ(reply.message, QString::fromUtf8(c.message)) << c.reply;
        }
    }
}

TEST(LoginRules, TeacherClientAdmitsCastersOnly)
{
    // The address is percent-encoded before it goes into the reply, as the judgement has to decode
    // it: landingPageUrl is compared with the plain form further down.
    const QString schedule = QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("https://h/s?a=1")));
    // Mind the place markers when changing these texts. One arg() call replaces just the lowest
    // marker, %1, so "a%2Fb" and the escapes in the address survive. A second arg() on a finished
    // reply would take the "%2" of "%2F" for a marker and spoil both.
    const QString data = QStringLiteral(R"("ticket":"T1","commonUrlList":{"schedule":"%1"})").arg(schedule);
    const struct
    {
        QString reply;
        LoginReply::Kind kind;
    } cases[] = {
        {QStringLiteral(R"({"success":true,"data":{%1,"teacher":{"uid":1001,"realName":"Lin Wei","avatar":"a%2Fb","master":true,"caster":true}}})").arg(data),
         LoginReply::LoggedIn},
        {QStringLiteral(R"({"success":true,"data":{%1,"teacher":{"uid":1002,"realName":"Zhao Min","caster":false}}})").arg(data),
         LoginReply::NotCaster},
        // A parent's students, or no account at all, are no teacher either.
        {QStringLiteral(R"({"success":true,"data":{%1,"studentList":[{"uid":2001}]}})").arg(data), LoginReply::NotCaster},
        {QStringLiteral(R"({"success":true,"data":{%1}})").arg(data), LoginReply::NotCaster},
        {QStringLiteral(R"({"success":true})"), LoginReply::NoData},
    };
    // With client type 2 the teacher object must have caster true. Anything else inside a data
    // object ends as NotCaster, while a success without data is NoData and has no session to
    // check.
    for (const auto &c : cases) {
        const LoginReply reply = judgeLoginReply(c.reply, 2);
        EXPECT_EQ(reply.kind, c.kind) << c.reply.toStdString();
        if (c.kind == LoginReply::NotCaster) {
            EXPECT_EQ(reply.message, QStringLiteral("only support caster login!"));
            EXPECT_TRUE(reply.session.persons.isEmpty());
            EXPECT_EQ(reply.session.ticket, QStringLiteral("T1")); // the session is refilled all the same
        }
    }
    // The numeric uid 1001 shows up in two forms: as the text "1001" in userId and as the integer
    // key of session.persons.
    const LoginReply caster = judgeLoginReply(cases[0].reply, 2);
    EXPECT_EQ(caster.userId, QStringLiteral("1001"));
    EXPECT_EQ(caster.userType, 3);
    EXPECT_EQ(caster.avatar, QStringLiteral("a/b"));
    EXPECT_EQ(caster.session.landingPageUrl, QStringLiteral("https://h/s?a=1"));
    EXPECT_EQ(caster.session.persons.keys(), QList<int>{1001});
    // A QVariantMap returns its keys sorted, so the expected list is alphabetical and not in the
    // order of the reply. A property added to the person has to be put in at its sorted place.
    EXPECT_EQ(caster.session.persons.value(1001).keys(),
              (QStringList{"avatar", "caster", "master", "realName", "uid"}));
    EXPECT_TRUE(caster.session.persons.value(1001).value(QStringLiteral("master")).toBool());
}

// The last entry of studentList supplies userId, name and avatar, while all the students are kept
// in session.persons under their uid. The text entry in the middle of the list is skipped without
// ending the loop, so 2002 and 2003 after it are still read.
TEST(LoginRules, ParentAccountsMakeTheLastStudentCurrent)
{
    const QString reply = QStringLiteral(
        R"({"success":true,"data":{"ticket":"T2","studentList":[)"
        R"({"uid":2001,"realName":"Chen Yu","gender":"F","switchDatetime":1700000000000,"avatar":"https%3A%2F%2Fc%2F1.png"},)"
        R"("not a person",)"
        R"({"uid":2002,"realName":"","gender":"F","switchDatetime":1700086400000,"avatar":""},)"
        R"({"uid":2003,"realName":"Li Hao","gender":"M","switchDatetime":1700172800000,"avatar":"https%3A%2F%2Fc%2F3.png"}]}})");
    const LoginReply parent = judgeLoginReply(reply, 1);
    ASSERT_EQ(parent.kind, LoginReply::LoggedIn);
    EXPECT_EQ(parent.userId, QStringLiteral("2003"));
    EXPECT_EQ(parent.name, QStringLiteral("Li Hao"));
    EXPECT_EQ(parent.avatar, QStringLiteral("https://c/3.png"));
    EXPECT_EQ(parent.userType, 1);
    EXPECT_EQ(parent.session.persons.keys(), (QList<int>{2001, 2002, 2003}));
    const QVariantMap second = parent.session.persons.value(2002);
    EXPECT_EQ(second.value(QStringLiteral("realName")).toString(), QStringLiteral("2002")); // no name: the uid
    // The time is in milliseconds and far above the 32-bit limit of 4294967295, so it has to
    // travel through the map as a 64-bit value; an int would cut it off.
    EXPECT_EQ(second.value(QStringLiteral("switchDatetime")).toULongLong(), 1700086400000ULL);
    // The empty avatar of 2002 is still a key of the map: each student has the same five
    // properties, whether filled or not.
    EXPECT_EQ(second.keys(), (QStringList{"avatar", "gender", "realName", "switchDatetime", "uid"}));
    EXPECT_EQ(parent.session.persons.value(2001).value(QStringLiteral("avatar")).toString(), QStringLiteral("https://c/1.png"));

    // The student client reads no teacher object and no list that is none.
    EXPECT_EQ(judgeLoginReply(QStringLiteral(R"({"success":true,"data":{"ticket":"T","teacher":{"uid":1}}})"), 1).userId,
              QStringLiteral("-1"));
    // The same reply judged for client type 2 gives NotCaster, as in the teacher table; NoAccount
    // is the student client's answer when there is no studentList.
    EXPECT_EQ(judgeLoginReply(QStringLiteral(R"({"success":true,"data":{"ticket":"T"}})"), 1).kind, LoginReply::NoAccount);
}

// Just the name pevraCopyCourseSign selects the "copy course" wording; any other name, even an
// unknown one, gets "synchronism course". An empty response leaves the text ending in a colon.
TEST(LoginRules, CourseCopyTextsAndJoinData)
{
    EXPECT_EQ(courseErrorText(QStringLiteral("pevraCopyCourseSign"), 0, 200, QStringLiteral("{}")),
              QStringLiteral("copy course http error, qt code:0, http code:200, resopnse:{}"));
    EXPECT_EQ(courseErrorText(QStringLiteral("pevraAyncCourseSign"), 5, 0, QString()),
              QStringLiteral("synchronism course http error, qt code:5, http code:0, resopnse:"));
    // 18 is the length of "synchronism course", so this row checks the chosen wording and nothing
    // after it.
    EXPECT_EQ(courseErrorText(QStringLiteral("other"), 0, 0, QString()).left(18), QStringLiteral("synchronism course"));

    // Nine keys are carried over and "extra" is dropped. Values keep their JSON type: user_id
    // stays a text and user_type a number. The comparison is between objects, so the order of the
    // keys in the two texts does not matter.
    const QJsonObject join = joinDataOfCopy(QJsonDocument::fromJson(
        R"({"nickname":"N","user_id":"7","avatar_url":"A","user_type":3,"live_id":"L","room_index":2,)"
        R"("timestamp":1700000000123,"app_id":"P","sign":"S","extra":1})").object());
    EXPECT_EQ(join, QJsonDocument::fromJson(R"({"live_id":"L","app_id":"P","avatar_url":"A","nickname":"N","room_index":2,)"
                                            R"("sign":"S","timestamp":1700000000123,"user_id":"7","user_type":3})")
                        .object());
}
