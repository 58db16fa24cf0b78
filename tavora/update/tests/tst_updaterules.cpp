// The update's rules from tables: the check's address to the letter, the answer read, the version
// decision, the downloaded file's name, the MD5 check, the percentage and the allowed addresses.
#include "updaterules.h"
#include "updatetestsupport.h"

#include <corekit/digests.h>

#include <testsupport/qtprinters.h>

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using updaterules::Decision;

// Signs a text with the test process's key, so the expected address is put together here from its
// parts and not taken from checkUrl itself.
QString hmac(const QString &text)
{
    return totalcommon::hMacSha256(text, updatetest::signKey(), false);
}

} // namespace

TEST(UpdateRules, TheCheckAddressToTheLetter)
{
    updatetest::service(); // writes the process's keys
    // Each row gives a version text and the number it must become. The rows fit the weights
    // 100000000, 1000000, 1000 and 1: 2.10.300.4000 is 200000000 + 10000000 + 300000 + 4000 =
    // 210304000. A last part of 1000 or more runs into the third, so this equals the number of
    // 2.10.304.0.
    struct Case
    {
        const char *version;
        const char *userId;
        const char *currentNumber;
        const char *encodedUser;
    };
    const Case cases[] = {
        {"1.0.0.1", "1001", "100000001", "1001"},
        {"2.10.300.4000", "", "210304000", ""},
        {"1.2.8", "1001", "0", "1001"},          // not four parts: 0, and every offer is newer
        {"1.2.8.9.1", "1001", "0", "1001"},
        {"1.x.0.1", "1001", "100000001", "1001"}, // a part that is no number counts 0
        {"1.0.0.1", "a b&c=d", "100000001", "a%20b%26c%3Dd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // The signed text has the parameters in the order of their names and their values
        // unencoded: the last row signs "user_id=a b&c=d". Only the address carries the encoded
        // form, so a service must decode the query before it checks the sign.
        const QString raw = QStringLiteral("app_id=%1&client_type=2&current_version=%2&os_type=1&timestamp=1700000000123&user_id=%3")
                                .arg(updatetest::appId(), QLatin1String(c.currentNumber), QString::fromUtf8(c.userId));
        // All values go into one arg() call, which replaces the markers in a single pass. With
        // chained calls the "%3" inside an encoded user such as "a%20b%26c%3Dd" would be taken for
        // a marker and replaced by the sign.
        const QString expected = QStringLiteral("https://h.example:8443/i/version/update-check?app_id=%1&client_type=2"
                                                "&current_version=%2&os_type=1&timestamp=1700000000123&user_id=%3&sign=%4")
                                     .arg(updatetest::appId(), QLatin1String(c.currentNumber),
                                          QLatin1String(c.encodedUser), hmac(raw));
        // The timestamp is handed in and not read from the clock, which is what makes an exact
        // comparison possible.
        EXPECT_EQ(updaterules::checkUrl(QStringLiteral("https://h.example:8443/i/version/update-check"),
                                        updaterules::checkParameters(updatetest::appId(), 2, QString::fromLatin1(c.version),
                                                                     1700000000123LL, QString::fromUtf8(c.userId))),
                  expected);
    }
}

TEST(UpdateRules, TheReportParametersCarryTheDottedVersion)
{
    const QMap<QString, QString> params =
        updaterules::statusParameters(QStringLiteral("app"), QStringLiteral("1.0.0.1"), 2, QStringLiteral("s-7"), 42, QString());
    // The map's order by key decides the order in the signed text. An empty user keeps its place
    // as "user_id=", because leaving it out would change the text and with it the sign.
    EXPECT_EQ(totalcommon::signingText(params),
              QStringLiteral("app_id=app&current_version=1.0.0.1&status=2&strategy_id=s-7&timestamp=42&user_id="));
}

TEST(UpdateRules, TheAnswerRead)
{
    // In the raw string the \n reaches the parser as a JSON escape and comes out as a real line
    // break.
    const updaterules::CheckAnswer full = updaterules::readCheckAnswer(R"({"code":0,"msg":"","data":{
        "version_number":100000002,"version_name":"1.0.0.2","force_update_version":"100000001",
        "description":"Pages\nturn faster","size":2048,"strategy_id":"s-7","url":"https://h/w.zip","md5":"aa",
        "can_smart_update":true,"smart_update_url":"https://h/i.zip","smart_update_md5":"bb"}})");
    EXPECT_EQ(full.code, 0);
    EXPECT_EQ(full.offer.versionNumber, 100000002);
    EXPECT_EQ(full.offer.forceUpdateVersion, 100000001); // a text is read as the number it holds
    EXPECT_EQ(full.offer.versionName, QStringLiteral("1.0.0.2"));
    EXPECT_EQ(full.offer.description, QStringLiteral("Pages\nturn faster"));
    EXPECT_EQ(full.offer.size, 2048);
    EXPECT_EQ(full.offer.strategyId, QStringLiteral("s-7"));
    EXPECT_EQ(full.offer.installerUrl, QStringLiteral("https://h/w.zip"));
    EXPECT_EQ(full.offer.installerMd5, QStringLiteral("aa"));
    EXPECT_TRUE(full.offer.smartUpdate);
    EXPECT_EQ(full.offer.packageUrl, QStringLiteral("https://h/i.zip"));
    EXPECT_EQ(full.offer.packageMd5, QStringLiteral("bb"));

    // A refusal without any data still gives its code and message.
    const updaterules::CheckAnswer refused = updaterules::readCheckAnswer(R"({"code":401,"msg":"sign mismatch"})");
    EXPECT_EQ(refused.code, 401);
    EXPECT_EQ(refused.msg, QStringLiteral("sign mismatch"));

    // A body that is empty, no JSON, no object or without fields reads as code 0 with version 0,
    // so the code alone does not tell it from a good answer. The version does: TheDecision shows
    // that an offered 0 counts as up to date.
    for (const char *body : {"", "not json", "[1,2]", R"({"data":{}})"}) {
        SCOPED_TRACE(body);
        const updaterules::CheckAnswer empty = updaterules::readCheckAnswer(body);
        EXPECT_EQ(empty.code, 0);
        EXPECT_EQ(empty.offer.versionNumber, 0);
        EXPECT_FALSE(empty.offer.smartUpdate); // missing: the whole package
        EXPECT_TRUE(empty.offer.packageUrl.isEmpty());
    }
}

// The offer must be above the current version before the force version matters at all; then a
// force version above the current one makes the offer forced. Both comparisons are strict.
TEST(UpdateRules, TheDecision)
{
    struct Case
    {
        qint64 current, offered, force;
        Decision expected;
    };
    const qint64 now = 100000001;
    const Case cases[] = {
        {now, now, 0, Decision::UpToDate},           // equal is up to date
        {now, now - 1, now + 5, Decision::UpToDate}, // older, whatever the force says
        {now, 0, 0, Decision::UpToDate},             // an empty answer
        {now, now + 1, 0, Decision::Optional},
        {now, now + 1, now, Decision::Optional},     // the force version equal to the current one
        {now, now + 1, now + 1, Decision::Forced},   // one above
        {0, 1, 0, Decision::Optional},               // a version text without four parts
        {0, 1, 1, Decision::Forced},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.offered << " " << c.force);
        EXPECT_EQ(updaterules::decide(c.current, c.offered, c.force), c.expected);
    }
}

// The name is what follows the last slash or backslash, with the address taken as plain text. An
// address ending in a slash therefore gives an empty name, and one without any slash is the name
// itself.
TEST(UpdateRules, TheFileNameOfAnAddress)
{
    const std::pair<const char *, const char *> cases[] = {
        {"https://h/packages/1/tavora-update.zip", "tavora-update.zip"},
        {"https://h/a.zip?sign=1/2", "2"}, // the query is not removed, its slash counts
        {"https://h/a.zip?v=3", "a.zip?v=3"},
        {"C:\\downloads\\setup.exe", "setup.exe"},
        {"https://h/dir/", ""},
        {"plain.zip", "plain.zip"},
    };
    for (const auto &[url, name] : cases)
        EXPECT_EQ(updaterules::fileNameFromUrl(QString::fromLatin1(url)), QString::fromLatin1(name)) << url;
}

TEST(UpdateRules, TheMd5MatchesExactlyAndNeverAnEmptyBody)
{
    const QByteArray bytes("package bytes");
    const QString md5 = totalcommon::toMD5(bytes);
    EXPECT_TRUE(updaterules::checkMd5(bytes, md5));
    // The comparison is exact: toMD5 gives lower-case digits, and neither upper case nor a
    // trailing space is forgiven.
    EXPECT_FALSE(updaterules::checkMd5(bytes, md5.toUpper()));
    EXPECT_FALSE(updaterules::checkMd5(bytes, md5 + QLatin1Char(' ')));
    // Here the digest is the right one for no bytes, and it is refused all the same, so an empty
    // download cannot pass as a package.
    EXPECT_FALSE(updaterules::checkMd5(QByteArray(), totalcommon::toMD5(QByteArray())));
    EXPECT_FALSE(updaterules::checkMd5(bytes, QString()));
}

TEST(UpdateRules, ThePercentage)
{
    struct Case
    {
        qint64 value, total;
        const char *text;
    };
    // Fractions are cut off: 2 of 3 is 66%, not 67%. A total of zero or below gives 0%, and a
    // value above its total is not held at 100, so 1500 of 1000 is 150%.
    const Case cases[] = {{0, 0, "0%"}, {500, 0, "0%"}, {500, -1, "0%"}, {0, 1000, "0%"}, {999, 1000, "99%"},
                          {1, 3, "33%"}, {2, 3, "66%"}, {1000, 1000, "100%"}, {1500, 1000, "150%"}};
    for (const Case &c : cases)
        EXPECT_EQ(updaterules::percentText(c.value, c.total), QString::fromLatin1(c.text)) << c.value << "/" << c.total;
}

TEST(UpdateRules, DownloadsComeOverHttpsFromTheServiceHostsOnly)
{
    // The service's address is reduced to its host, without scheme and port. The extra hosts are
    // trimmed and put in lower case, and empty entries are dropped, so an empty setting adds no
    // host.
    const QStringList hosts = updaterules::downloadHosts(QStringLiteral("https://127.0.0.1:8443"),
                                                         {QStringLiteral(" CDN.example.org "), QString()});
    EXPECT_EQ(hosts, (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("cdn.example.org")}));
    // A service address written without a scheme still gives its host.
    EXPECT_EQ(updaterules::downloadHosts(QStringLiteral("service.example.org"), {}),
              QStringList{QStringLiteral("service.example.org")});
    // The host is compared as a whole and without regard to case, so neither a longer name that
    // begins with an allowed host nor a path containing one matches. The port plays no part, while
    // a user name in the address is refused even with an allowed host.
    const std::pair<const char *, bool> cases[] = {
        {"https://127.0.0.1:8443/update/packages/1/a.zip", true},
        {"https://127.0.0.1:1/other-port.zip", true},
        {"https://cdn.example.org/a.zip", true},
        {"https://CDN.example.org/a.zip", true},
        {"http://127.0.0.1:8443/a.zip", false},      // not https
        {"ftp://127.0.0.1/a.zip", false},
        {"file:///tmp/a.zip", false},
        {"https://localhost:8443/a.zip", false},     // another host name for the same machine
        {"https://127.0.0.1.evil.example/a.zip", false},
        {"https://evil.example/127.0.0.1/a.zip", false},
        {"https://user:pw@127.0.0.1/a.zip", false},
        {"", false},
        {"127.0.0.1/a.zip", false},
    };
    for (const auto &[url, allowed] : cases)
        EXPECT_EQ(updaterules::isAllowedDownload(QString::fromLatin1(url), hosts), allowed) << url;
}
