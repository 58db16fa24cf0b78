// The log daemon's form body from tables: the percent-encoding, the client information, the
// field order, and the choice of the local IPv4 address.
#include <watchkeeper/reportform.h>

#include <testsupport/qtprinters.h>


#include <gtest/gtest.h>

// Checks the functions behind the log daemon's form body against literal expected texts, from
// single characters up to the whole body. The percent-encoding and client information are pinned
// down first, because the body test feeds clientInfo's result into formBody and expects it encoded
// there. The address choice is tested on hand-made lists, so those cases don't depend on the
// machine's own network.
TEST(ReportForm, PercentEncodingKeepsOnlyTheUnreservedCharacters)
{
    const struct
    {
        const char *text;
        const char *encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c&d=e%f", "a%20b%2Bc%26d%3De%25f"},
        {"{\"k\":[1,2]}", "%7B%22k%22%3A%5B1%2C2%5D%7D"},
        {"/?#!*'()", "%2F%3F%23%21%2A%27%28%29"},
        {"\xe8\x80\x81\xe5\xb8\x88", "%E8%80%81%E5%B8%88"}, // UTF-8 bytes, upper-case digits
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reportform::percentEncode(QString::fromUtf8(c.text)), QString::fromLatin1(c.encoded)) << c.text;
}

TEST(ReportForm, ClientInformationHasExactlyItsTwoKeysInOrder)
{
    EXPECT_EQ(reportform::clientInfo(QStringLiteral("ABCD-1234"), QStringLiteral("1.0.0.1")),
              QStringLiteral("{\"deviceID\":\"ABCD-1234\",\"version\":\"1.0.0.1\"}"));
    // Null strings still give both keys, with empty values.
    EXPECT_EQ(reportform::clientInfo(QString(), QString()), QStringLiteral("{\"deviceID\":\"\",\"version\":\"\"}"));
}

TEST(ReportForm, BodyHoldsItsFiveFieldsInOrder)
{
    // The records are joined into one JSON array before encoding: the two become [{...},{}], hence
    // %5B first, %2C between them and %5D last.
    const QStringList records{QStringLiteral("{\"category\":\"ACTION\"}"), QStringLiteral("{}")};
    const QString info = reportform::clientInfo(QStringLiteral("sign"), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(reportform::formBody(records, 1700000000123, info, QStringLiteral("10.0.0.7")),
              QStringLiteral("module=pcclient&log_content=%5B%7B%22category%22%3A%22ACTION%22%7D%2C%7B%7D%5D"
                             "&client_time=1700000000123"
                             "&client_info=%7B%22deviceID%22%3A%22sign%22%2C%22version%22%3A%221.2.3.4%22%7D"
                             "&client_ip=10.0.0.7"));
}

TEST(ReportForm, LocalAddressIsTheFirstIpv4ThatIsNotLoopback)
{
    const auto addresses = [](std::initializer_list<const char *> texts) {
        QList<QHostAddress> list;
        for (const char *text : texts)
            list << QHostAddress(QString::fromLatin1(text));
        return list;
    };
    const struct
    {
        QList<QHostAddress> addresses;
        const char *chosen;
    } cases[] = {
        {addresses({"127.0.0.1", "::1", "fe80::1", "192.168.1.20", "10.0.0.3"}), "192.168.1.20"},
        {addresses({"::1", "2001:db8::5", "10.0.0.3"}), "10.0.0.3"},
        {addresses({"127.0.0.1", "::1"}), "127.0.0.1"},
        {addresses({}), "127.0.0.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reportform::chooseLocalIpv4(c.addresses), QString::fromLatin1(c.chosen));
    // Worked out once: the same text on every call.
    EXPECT_EQ(reportform::localIpv4(), reportform::localIpv4());
}
