// The landing's rules from tables: the schedule page's auth token (its text, its sign, a new one
// for a new time), and the two readings of a start URL (the join data and the web login).
#include "loginrules.h"

#include <corekit/digests.h>

#include <testsupport/qtprinters.h>

#include <QJsonDocument>
#include <QUrl>

#include <gtest/gtest.h>

using namespace loginrules;

namespace {

// Text that is not a JSON object decodes to an empty object here, so a malformed token shows up as
// a member count of 0 and not as a crash.
QJsonObject tokenJson(const QString &token)
{
    return QJsonDocument::fromJson(corekit::fromBase64(token)).object();
}

// The values carry the characters that the reading has to survive: a space in the nickname, an
// equals sign inside the sign, and plus, slash and trailing equals signs in the ticket. The
// timestamp does not fit into 32 bits.
const QString Query = QStringLiteral("live_id=live-20481&app_id=app-1&nickname=Lin Wei&user_id=1001&user_type=3"
                                     "&room_index=2&timestamp=1797490000123&sign=ab=cd&ticket=tk-1+/x==");

// The separators "=" and "&" are left out of the encoding, so the pairs stay visible while the
// values are escaped: "Lin Wei" becomes "Lin%20Wei" and "tk-1+/x==" becomes "tk-1%2B%2Fx==".
QString percentForm(const QString &query)
{
    return QStringLiteral("tavora://") + QString::fromLatin1(QUrl::toPercentEncoding(query, "=&"));
}

// The whole query goes into one Base64 text, names and separators included, so nothing can be
// split before it is decoded.
QString base64Form(const QString &query)
{
    return QStringLiteral("tavora://") + corekit::toBase64(query);
}

} // namespace

TEST(LandingRules, AuthTokenTextAndSign)
{
    struct Case
    {
        // The client type is what selects the app id: the cases expect "qt_teacher" for 2 and
        // "qt_stu" for 1.
        int clientType;
        QString uid;
        // Only used to build the expected text; authToken is not given it and has to derive it
        // from the client type.
        QString appId;
        QString key;
        QString uidJson; // how the uid stands in the text
    };
    const QList<Case> cases{
        {2, QStringLiteral("1001"), QStringLiteral("qt_teacher"), QStringLiteral("teacher-key"), QStringLiteral("1001")},
        {1, QStringLiteral("2003"), QStringLiteral("qt_stu"), QStringLiteral("student-key"), QStringLiteral("2003")},
        // Not a number: a JSON string, so that the text cannot take members of its own.
        {2, QStringLiteral("1,\"x\":2"), QStringLiteral("qt_teacher"), QStringLiteral("k"), QStringLiteral("\"1,\\\"x\\\":2\"")},
        {2, QString(), QStringLiteral("qt_teacher"), QStringLiteral("k"), QStringLiteral("\"\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uid.toStdString());
        const QString token = authToken(c.clientType, c.uid, 1797490000123, QStringLiteral("tk-1"), c.key);
        // The signed text lists the pairs in alphabetical order of their names, with the key
        // appended directly after the uid. For the first case it ends in "&uid=1001teacher-key".
        // The ticket is signed although it does not appear in the token, and the uid goes in raw,
        // not in its JSON form.
        const QString sign = totalcommon::toMD5(QStringLiteral("app_id=") + c.appId +
                                                QStringLiteral("&ticket=tk-1&time=1797490000123&uid=") + c.uid + c.key);
        // Compared as text and not as parsed JSON, which fixes the member order and the absence of
        // spaces as well; a QJsonObject written out would sort "sign" before "time". The
        // three-argument arg() fills all places in one pass, so a percent sign in a value is not
        // taken for a place marker.
        EXPECT_EQ(QString::fromUtf8(corekit::fromBase64(token)),
                  QStringLiteral("{\"app_id\":\"%1\",\"uid\":%2,\"time\":1797490000123,\"sign\":\"%3\"}")
                      .arg(c.appId, c.uidJson, sign));
        // If the uid 1,"x":2 were written unquoted, the text would still parse, but with "x" as a
        // fifth member.
        EXPECT_EQ(tokenJson(token).size(), 4);
    }
    EXPECT_NE(authToken(2, QStringLiteral("1001"), 1, QStringLiteral("t"), QStringLiteral("k")),
              authToken(2, QStringLiteral("1001"), 2, QStringLiteral("t"), QStringLiteral("k")))
        << "a new time gives a new token";
}

TEST(LandingRules, BothStartUrlFormsGiveTheSameJoinData)
{
    // The comparison is sensitive to JSON types: user_type, room_index and timestamp must arrive
    // as numbers, while user_id stays a string although it holds only digits. The timestamp is
    // given as a double, which holds a whole number of this size exactly.
    const QJsonObject expected{
        {"live_id", "live-20481"}, {"app_id", "app-1"},   {"nickname", "Lin Wei"},       {"user_id", "1001"},
        {"user_type", 3},          {"room_index", 2},     {"timestamp", 1797490000123.0}, {"sign", "ab=cd"},
        {"ticket", "tk-1+/x=="},
    };
    struct Case
    {
        const char *name;
        QString url;
    };
    // The Base64 form is taken only for a text without "ticket" in it: that query has none.
    const QString noTicket = QString(Query).replace(QStringLiteral("&ticket=tk-1+/x=="), QString());
    QJsonObject expectedNoTicket = expected;
    expectedNoTicket.remove(QStringLiteral("ticket"));
    // The slash added after the query must not become part of the last value, while the slash
    // inside the ticket has to stay: "tk-1+/x==/" still gives "tk-1+/x==".
    const QList<Case> cases{
        {"percent-encoded", percentForm(Query)},
        {"percent-encoded with a trailing slash", percentForm(Query) + QLatin1Char('/')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joinDataOfStartUrl(c.url), expected);
    }
    EXPECT_EQ(joinDataOfStartUrl(base64Form(noTicket)), expectedNoTicket);
    // The short ticket is added only so that the text is read as percent-encoded. The check above
    // has already shown that the Base64 reading has a sign, so the two values cannot be equal
    // merely by both being absent.
    EXPECT_EQ(joinDataOfStartUrl(percentForm(noTicket + QStringLiteral("&ticket=t"))).value("sign"),
              joinDataOfStartUrl(base64Form(noTicket)).value("sign"));
    // Here the slash is added before the encoding, so it appears only once the Base64 text is
    // decoded: "sign=ab=cd/" has to give "ab=cd".
    EXPECT_EQ(joinDataOfStartUrl(base64Form(noTicket + QLatin1Char('/'))), expectedNoTicket);
}

TEST(LandingRules, StartUrlPairsSplitAtTheFirstEquals)
{
    struct Case
    {
        QString query;
        Fields pairs;
    };
    // In the first query the empty piece between the two ampersands, the "c" without an equals
    // sign and the "=d" without a name are dropped, while "e=" stays as a pair with an empty
    // value. In "ticket=1/" the slash travels as %2F and is still removed, so the trimming also
    // applies to a slash that was encoded.
    const QList<Case> cases{
        {QStringLiteral("a=1&b=x=y&&c&=d&e="), {{"a", "1"}, {"b", "x=y"}, {"e", ""}}},
        {QStringLiteral("ticket=Zm9v=="), {{"ticket", "Zm9v=="}}},
        {QStringLiteral("ticket=1/"), {{"ticket", "1"}}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        // The form the web page uses: percent-encoded with a ticket, Base64 without.
        const QString url = c.query.contains(QLatin1String("ticket")) ? percentForm(c.query) : base64Form(c.query);
        EXPECT_EQ(startUrlPairs(url), c.pairs);
    }
}

TEST(LandingRules, WebLoginNeedsTicketAndUserAndASafeLandingPage)
{
    const QStringList hosts{QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    struct Case
    {
        const char *name;
        QString url;
        bool accepted;
        // The landing page that the result should hold; it is empty both when the URL names none
        // and when the named one is not taken.
        QString landing;
        // Tells a page that was named but not taken from a URL that names none, since the landing
        // page is empty in both cases.
        bool landingIgnored;
    };
    // An empty ticket counts the same as a missing one. A landing page is taken only with https
    // and a host from the list; the port does not matter, as "localhost" also admits
    // localhost:8443. A page that fails this is dropped and flagged, but the login itself is still
    // accepted.
    const QList<Case> cases{
        {"ticket and user", percentForm(QStringLiteral("ticket=t1&user_id=1001")), true, {}, false},
        {"no ticket", percentForm(QStringLiteral("user_id=1001&live_id=l")), false, {}, false},
        {"empty ticket", percentForm(QStringLiteral("ticket=&user_id=1001")), false, {}, false},
        {"no user", percentForm(QStringLiteral("ticket=t1&live_id=l")), false, {}, false},
        {"no scheme", QStringLiteral("ticket=t1&user_id=1001"), false, {}, false},
        {"allowed landing page", percentForm(QStringLiteral("ticket=t1&user_id=1001&landing_page=https://localhost:8443/pages/schedule")),
         true, QStringLiteral("https://localhost:8443/pages/schedule"), false},
        {"plain http landing page", percentForm(QStringLiteral("ticket=t1&user_id=1001&landing_page=http://localhost/p")),
         true, {}, true},
        {"foreign host", percentForm(QStringLiteral("ticket=t1&user_id=1001&landing_page=https://pages.example.org/p")),
         true, {}, true},
        {"a script", percentForm(QStringLiteral("ticket=t1&user_id=1001&landing_page=javascript:alert(1)")), true, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WebLogin login = webLoginOfStartUrl(c.url, hosts);
        EXPECT_EQ(login.accepted, c.accepted);
        // The refusal text and the flag must agree: there is a reason exactly when the login is
        // not accepted.
        EXPECT_EQ(login.refusal.isEmpty(), c.accepted);
        EXPECT_EQ(login.landingPage, c.landing);
        EXPECT_EQ(login.landingPageIgnored, c.landingIgnored);
        if (c.accepted)
            EXPECT_EQ(login.values.value(QStringLiteral("user_id")), QStringLiteral("1001"));
    }
}

TEST(LandingRules, ServiceHostsOfTheAddresses)
{
    const struct
    {
        QStringList addresses;
        QStringList hosts;
    } cases[] = {
        {{QStringLiteral("https://127.0.0.1:4431"), QStringLiteral("https://Login.Example.org/api"),
          QStringLiteral("localhost:8443"), QStringLiteral("https://127.0.0.1:4432/pages/temp-classroom")},
         {QStringLiteral("127.0.0.1"), QStringLiteral("login.example.org"), QStringLiteral("localhost")}},
        {{QString(), QStringLiteral("   "), QStringLiteral("http://")}, {}},
        {{QStringLiteral("classroom.local")}, {QStringLiteral("classroom.local")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hostsOf(c.addresses), c.hosts) << c.addresses.join(QLatin1Char(' ')).toStdString();
}
