// The class statistics' rules: the batch entries and their JSON text, the two signed forms and
// their body, and the pusher's network status read as a table.
#include "staticrules.h"

#include <testsupport/qtprinters.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMessageAuthenticationCode>
#include <QUrl>

namespace {

// Both forms are signed with this key and the expected signs are computed from it too, so its text
// can change without touching a test.
const QString kRulesSignKey = QStringLiteral("sign-key-of-the-rules");

// The sign computed here on its own: HMAC-SHA256 of the text with the key as it is.
QString hmacOf(const QString &text, const QString &key)
{
    // Text and key both go in as UTF-8, and the digest comes out as 64 lowercase hex digits, the
    // spelling a form's sign has to match.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Keeps the order of the form, so a comparison with a list checks the sequence of the names as
// well as their presence.
QStringList namesOf(const staticrules::Form &form)
{
    QStringList names;
    for (const auto &item : form)
        names << item.first;
    return names;
}

// Returns the first match. A missing name yields a null string, which fails an equality check
// against the non-empty values expected below.
QString valueOf(const staticrules::Form &form, const QString &name)
{
    for (const auto &item : form) {
        if (item.first == name)
            return item.second;
    }
    return QString();
}

// The user type is the number 3 here and becomes the text "3" in the statistics form; the network
// log form leaves it out.
staticrules::Sender rulesSender()
{
    return {QStringLiteral("app-1"), QStringLiteral("live-7"), QStringLiteral("1001"), 3, QStringLiteral("10.0.0.5")};
}

} // namespace

TEST(StaticRules, EntriesAsCompactJsonWithTheirKeysInOrder)
{
    // The uid is left unset on purpose of the check: the entry still writes it, as 0.
    AgoraNetworkQuality network;
    network.txQuality = 1;
    network.rxQuality = 2;
    // Too large for 32 bits, so the text shows whether the time keeps its 13 digits and is not
    // written with an exponent.
    network.gatherTime = 1700000000123;
    AgoraAudioQuality audio;
    audio.uid = 2001;
    audio.quality = 3;
    audio.delay = 45;
    // The top of the unsigned 16-bit range; a signed reading would print -1.
    audio.lost = 65535;
    audio.gatherTime = 1700000000456;
    // Entries stay in the order of the list, while the keys inside an object are sorted: rxQuality
    // comes before txQuality although it was set second.
    EXPECT_EQ(staticrules::batchText({staticrules::networkEntry(network), staticrules::audioEntry(audio)}),
              QStringLiteral("[{\"gather_time\":1700000000123,\"log_body\":{\"rxQuality\":2,\"txQuality\":1,\"uid\":0},"
                             "\"log_type\":\"onNetworkQuality\"},"
                             "{\"gather_time\":1700000000456,\"log_body\":{\"delay\":45,\"lost\":65535,\"quality\":3,"
                             "\"uid\":2001},\"log_type\":\"onAudioQuality\"}]"));
    // No entries still give a valid JSON array, not an empty text.
    EXPECT_EQ(staticrules::batchText({}), QStringLiteral("[]"));
}

TEST(StaticRules, TheStatisticsFormAndItsSign)
{
    const QString content = QStringLiteral("[{\"gather_time\":1,\"log_body\":{},\"log_type\":\"onNetworkQuality\"}]");
    const staticrules::Form form = staticrules::statisticsForm(rulesSender(), 1700000000999, content, kRulesSignKey);
    // The form's own order is not alphabetical, so signing has to sort the names for itself; the
    // sign is appended last.
    EXPECT_EQ(namesOf(form), (QStringList{"app_id", "timestamp", "device_type", "live_id", "user_id", "user_type", "ip",
                                          "content", "sign"}));
    // Not a field of the sender: the form supplies this value itself.
    EXPECT_EQ(valueOf(form, "device_type"), QStringLiteral("pc"));
    EXPECT_EQ(valueOf(form, "user_type"), QStringLiteral("3"));
    EXPECT_EQ(valueOf(form, "timestamp"), QStringLiteral("1700000000999"));
    // Over the names in ascending order, with the values as the form holds them.
    const QString signed_ = QStringLiteral("app_id=app-1&content=") + content
                            + QStringLiteral("&device_type=pc&ip=10.0.0.5&live_id=live-7&timestamp=1700000000999"
                                             "&user_id=1001&user_type=3");
    // The content enters the signed text raw, with its quotes and brackets; percent-encoding
    // belongs to the body alone.
    EXPECT_EQ(valueOf(form, "sign"), hmacOf(signed_, kRulesSignKey));
    // The finished form already contains a sign, so signing it again gives the same result only if
    // that item is skipped.
    EXPECT_EQ(staticrules::signOf(form, kRulesSignKey), valueOf(form, "sign")) << "the sign itself is not signed";
    EXPECT_NE(staticrules::signOf(form, QStringLiteral("another key")), valueOf(form, "sign"));
}

TEST(StaticRules, TheNetworkLogFormAndItsSign)
{
    // Bandwidth comes before packet loss in the arguments: 620 ends in band_width and 28 in
    // packet_lost. Two plain numbers would swap unnoticed without the check of the signed text.
    const staticrules::Form form = staticrules::networkLogForm(rulesSender(), 1700000001000, 620, 28, kRulesSignKey);
    // Unlike the statistics form, these names already stand in ascending order, with the sign
    // added behind them.
    EXPECT_EQ(namesOf(form), (QStringList{"app_id", "band_width", "ip", "live_id", "log_type", "packet_lost", "timestamp",
                                          "user_id", "sign"}));
    EXPECT_EQ(valueOf(form, "log_type"), QStringLiteral("public-class"));
    EXPECT_EQ(valueOf(form, "sign"),
              hmacOf(QStringLiteral("app_id=app-1&band_width=620&ip=10.0.0.5&live_id=live-7&log_type=public-class"
                                    "&packet_lost=28&timestamp=1700000001000&user_id=1001"),
                     kRulesSignKey));
}

TEST(StaticRules, TheBodyEncodesEveryReservedCharacter)
{
    // The value holds the characters that would break a body if left bare: & would start a new
    // pair, = would split one, and + is read as a space by form decoders.
    const staticrules::Form form{{QStringLiteral("content"), QStringLiteral("[{\"a\":\"b c\"}] +&=%")},
                                 {QStringLiteral("ip"), QStringLiteral("10.0.0.5")}};
    const QString body = staticrules::queryOf(form).toString(QUrl::FullyEncoded);
    // The = after a name and the & between pairs stay bare, while the same characters inside the
    // value become %3D and %26. The space is %20, not +, and the literal % is %25.
    EXPECT_EQ(body, QStringLiteral("content=%5B%7B%22a%22%3A%22b%20c%22%7D%5D%20%2B%26%3D%25&ip=10.0.0.5"));
}

TEST(StaticRules, ThePushersNetworkStatus)
{
    const QString sep = QStringLiteral("<****>");
    struct Case
    {
        const char *what;
        QString message;
        // The expected return value. It tells whether the message had the right name and three
        // fields, not whether a value changed: type 4 is taken and leaves the status as it was.
        bool taken;
        staticrules::PusherStatus after; // from {5, 40, 600}
    };
    const staticrules::PusherStatus start{5, 40, 600};
    const auto status = [&](const char *type, const char *value) {
        return QStringLiteral("update_network_status") + sep + QLatin1String(type) + sep + QLatin1String(value);
    };
    // Worked values: 0.29 * 100 is 28.999999999999996 in a double and is cut to 28; -0.019 * 100
    // is -1.9 and is cut to -1; 5000000000 - 4294967296 leaves 705032704 in 32 bits. Empty fields
    // count as fields, so a trailing separator makes four and the message is refused.
    const Case cases[] = {
        {"a loss rate, times 100", status("1", "0.12"), true, {12, 40, 600}},
        {"truncated, not rounded", status("1", "0.057"), true, {5, 40, 600}},
        {"0.29 lies just below 29", status("1", "0.29"), true, {28, 40, 600}},
        {"a negative rate toward zero", status("1", "-0.019"), true, {-1, 40, 600}},
        {"a delay in 64 bits", status("2", "123456789012"), true, {5, 123456789012, 600}},
        {"a bandwidth", status("3", "750"), true, {5, 40, 750}},
        {"a bandwidth kept in 32 bits", status("3", "5000000000"), true, {5, 40, 705032704}},
        {"a value that does not parse reads as 0", status("3", "fast"), true, {5, 40, 0}},
        {"another type changes nothing", status("4", "9"), true, start},
        {"a type that does not parse", status("x", "9"), true, start},
        {"empty fields", status("", ""), true, start},
        {"two fields", QStringLiteral("update_network_status") + sep + QStringLiteral("1"), false, start},
        {"four fields", status("1", "0.5") + sep, false, start},
        {"another message", QStringLiteral("update_push_status") + sep + QStringLiteral("1") + sep + QStringLiteral("0.5"), false,
         start},
        {"the name in another case", QStringLiteral("UPDATE_NETWORK_STATUS") + sep + QStringLiteral("1") + sep + QStringLiteral("0.5"),
         false, start},
        {"empty", QString(), false, start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row, so a change made by one message cannot reach the next.
        staticrules::PusherStatus now = start;
        EXPECT_EQ(staticrules::applyPusherMessage(c.message, now), c.taken);
        EXPECT_EQ(now.packetLoss, c.after.packetLoss);
        EXPECT_EQ(now.delay, c.after.delay);
        EXPECT_EQ(now.bandwidth, c.after.bandwidth);
    }
}
