// Digests, HMAC key rules, Base64, random keys, key texts and the signing rule, checked against `openssl dgst`.
#include <corekit/digests.h>

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <vector>

namespace {

// `openssl dgst` over the bytes: "-md5", or HMAC-SHA256 with the key bytes.
QString opensslDigest(const QByteArray &data, const QStringList &args)
{
    // Feeds the data through standard input and takes the first field of the "-r" output. For
    // "abc" with -md5 that line is "900150983cd24fb0d6963f7d28e17f72 *stdin", and the part before
    // the blank is returned.
    QProcess process;
    process.start(QStringLiteral("openssl"), QStringList{QStringLiteral("dgst"), QStringLiteral("-r")} + args);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "openssl does not start";
        // The empty result also fails the caller's comparison, as a digest is not empty.
        return QString();
    }
    process.write(data);
    // openssl reads until end of input; with the channel left open it would wait for more data and
    // the call below would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    const QString out = QString::fromLatin1(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return out.section(QLatin1Char(' '), 0, 0);
}

QString opensslMd5(const QByteArray &data)
{
    return opensslDigest(data, {QStringLiteral("-md5")});
}

QString opensslHmac(const QByteArray &data, const QByteArray &key)
{
    // The key is passed as hex digits, so bytes that a command line cannot carry as text still
    // arrive: the key "ABC" becomes "hexkey:414243".
    return opensslDigest(data, {QStringLiteral("-sha256"), QStringLiteral("-mac"), QStringLiteral("HMAC"),
                                QStringLiteral("-macopt"), QStringLiteral("hexkey:") + QString::fromLatin1(key.toHex())});
}

// Lower case is part of the rule: an upper-case digest would fail here before it is compared.
const QRegularExpression kHex32(QStringLiteral("^[0-9a-f]{32}$"));
const QRegularExpression kHex64(QStringLiteral("^[0-9a-f]{64}$"));

} // namespace

TEST(Digests, Md5MatchesOpenssl)
{
    // Covers empty input, plain ASCII, text whose UTF-8 form is longer than its character count,
    // and input spanning many 64-byte MD5 blocks.
    const QString texts[] = {QString(), QStringLiteral("abc"), QStringLiteral("\u4e2d\u6587 and more"),
                             QString(5000, QLatin1Char('m'))};
    for (const QString &text : texts) {
        const QString md5 = totalcommon::toMD5(text);
        EXPECT_TRUE(kHex32.match(md5).hasMatch()) << md5.toStdString();
        // The text overload must hash the UTF-8 bytes, so both overloads agree.
        EXPECT_EQ(md5, totalcommon::toMD5(text.toUtf8()));
        EXPECT_EQ(md5, opensslMd5(text.toUtf8())) << text.left(20).toStdString();
    }
    EXPECT_EQ(totalcommon::toMD5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // The length is given because the first byte is zero; without it the array would be built as
    // an empty string.
    const QByteArray binary("\x00\xff\x10zero", 7);
    EXPECT_EQ(totalcommon::toMD5(binary), opensslMd5(binary));
}

TEST(Digests, HmacSha256TextAndHexKeys)
{
    const QString data = QStringLiteral("app_id=test&timestamp=1700000000000&\u00fcber=1");
    // Pairs a key as the caller writes it with the bytes it must turn into. openssl gets the
    // bytes, so a wrong conversion shows up as a different code.
    struct Case
    {
        const char *name;
        QString key;
        bool keyIsHex;
        QByteArray keyBytes; // the key openssl is given
    };
    // Bytes 1 to 70, leaving out zero because a zero byte ends a hex key. The hex text has 140
    // digits, of which the first 128 count.
    QByteArray long70;
    for (int i = 1; i <= 70; ++i)
        long70 += char(i);
    // The hex rules in numbers: "0a:1b 2c" gives the bytes 0a 1b 2c, and "41424300444546" stops at
    // 00 and gives "ABC". A hex key over 64 bytes is cut, unlike standard HMAC, which hashes such
    // a key first; openssl is therefore given the cut key.
    const std::vector<Case> cases = {
        {"text key", QStringLiteral("dummy-signing-key"), false, "dummy-signing-key"},
        {"non-ASCII text key: all UTF-8 bytes", QStringLiteral("schl\u00fcssel\u5bc6"), false,
         QStringLiteral("schl\u00fcssel\u5bc6").toUtf8()},
        {"hex key", QStringLiteral("0a1b2c3d4e5f"), true, QByteArray::fromHex("0a1b2c3d4e5f")},
        {"upper-case hex key", QStringLiteral("0A1B2C3D4E5F"), true, QByteArray::fromHex("0a1b2c3d4e5f")},
        {"non-hex characters skipped", QStringLiteral("0a:1b 2c"), true, QByteArray::fromHex("0a1b2c")},
        {"hex key over 64 bytes: the first 64", QString::fromLatin1(long70.toHex()), true, long70.left(64)},
        {"zero byte ends the hex key", QStringLiteral("41424300444546"), true, "ABC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString mac = totalcommon::hMacSha256(data, c.key, c.keyIsHex);
        EXPECT_TRUE(kHex64.match(mac).hasMatch()) << mac.toStdString();
        EXPECT_EQ(mac, opensslHmac(data.toUtf8(), c.keyBytes));
        EXPECT_EQ(mac, totalcommon::hMacSha256(data, c.key, c.keyIsHex)); // the same every time
    }
    // Empty key and data (openssl's command line takes no empty key): the known value.
    EXPECT_EQ(totalcommon::hMacSha256(QString(), QString(), false),
              QStringLiteral("b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"));
    // The first byte of "00ff" is zero, so nothing of the key remains and the result equals that
    // of an empty key.
    EXPECT_EQ(totalcommon::hMacSha256(QStringLiteral("x"), QStringLiteral("00ff"), true),
              totalcommon::hMacSha256(QStringLiteral("x"), QString(), false));
}

TEST(Digests, Base64OfAnyLength)
{
    // Lengths 0 to 4 cover both kinds of padding, the case without padding and the start of a
    // second group.
    const struct
    {
        const char *text;
        const char *base64;
    } known[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto &k : known) {
        EXPECT_EQ(corekit::toBase64(QString::fromLatin1(k.text)), QString::fromLatin1(k.base64));
        EXPECT_EQ(corekit::fromBase64(QString::fromLatin1(k.base64)), QByteArray(k.text));
    }
    // 765 is a multiple of three and needs no padding, while 766 and 100000 leave one byte over.
    // By the formula below, 765 gives 1020 characters and 766 gives 1024.
    for (const int size : {765, 766, 100000}) {
        QString text;
        for (int i = 0; i < size; ++i)
            text += QChar(u'a' + i % 26);
        const QString encoded = corekit::toBase64(text);
        EXPECT_EQ(encoded.size(), 4 * ((size + 2) / 3)) << size;
        // Long output must stay on one line, though the decoder accepts line breaks.
        EXPECT_FALSE(encoded.contains(QLatin1Char('\n')));
        EXPECT_EQ(encoded, QString::fromLatin1(text.toUtf8().toBase64()));
        EXPECT_EQ(corekit::fromBase64(encoded), text.toUtf8());
    }
    // The letter is the two bytes c3 a4 in UTF-8, hence one padding sign.
    EXPECT_EQ(corekit::toBase64(QStringLiteral("\u00e4")), QStringLiteral("w6Q="));
    // Line breaks and blanks inside are skipped.
    EXPECT_EQ(corekit::fromBase64(QStringLiteral("Zm9v\r\nYmFy IGJh\neg==")), QByteArray("foobar baz"));
}

TEST(Digests, RandomAesKeys)
{
    const QString a = totalcommon::generatAesKey();
    const QString b = totalcommon::generatAesKey();
    EXPECT_TRUE(kHex32.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(kHex32.match(b).hasMatch()) << b.toStdString();
    // A constant key would pass the format checks above; this comparison catches it.
    EXPECT_NE(a, b);
}

namespace {

// Dummy key texts for the test, in the environment; the old state comes back after.
class KeyTexts : public ::testing::Test
{
protected:
    // Keys 0 and 1 get known texts. Keys 2 to 4 are removed, so that values from the outer
    // environment cannot hide the keys.ini and missing-key cases.
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i)
            m_saved[i] = qgetenv(name(i));
        qputenv(name(0), "test-app-id");
        qputenv(name(1), "dummy-sign-key");
        qunsetenv(name(2));
        qunsetenv(name(3));
        qunsetenv(name(4));
    }
    void TearDown() override
    {
        for (int i = 0; i < 5; ++i) {
            // qgetenv() returns an empty array for an unset variable as well as for an empty one,
            // so both end up unset.
            if (m_saved[i].isEmpty())
                qunsetenv(name(i));
            else
                qputenv(name(i), m_saved[i]);
        }
        // Keeps the file written by one test from supplying keys to the next; where no file was
        // written, the call just fails.
        QFile::remove(testsupport::appFolder() + QStringLiteral("/keys.ini"));
    }

    // The position in the list is the key's index, as also used in keys.ini. The index is not
    // checked, so it must be 0 to 4.
    static const char *name(int i)
    {
        static const char *const names[] = {"TAVORA_KEY_0", "TAVORA_KEY_1", "TAVORA_KEY_2", "TAVORA_KEY_3",
                                            "TAVORA_KEY_4"};
        return names[i];
    }

    QByteArray m_saved[5];
};

QStringList logLines()
{
    // Gathers the non-empty lines of the matching log files in name order; without a log folder
    // the list is empty.
    QStringList lines;
    const QDir dir(testsupport::appFolder() + QStringLiteral("/log"));
    for (const QString &file : dir.entryList({QStringLiteral("tavora-*.log")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

} // namespace

TEST_F(KeyTexts, FromTheEnvironmentOrKeysIni)
{
    EXPECT_EQ(totalcommon::getSecretKey(totalcommon::AppId), QStringLiteral("test-app-id"));
    EXPECT_EQ(totalcommon::getSecretKey(totalcommon::SignKey), QStringLiteral("dummy-sign-key"));

    QFile file(testsupport::appFolder() + QStringLiteral("/keys.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[keys]\n1=file-sign-key\n2=0123456789abcdef0123456789abcdef\n");
    // Closing writes the buffered text to disk before the next key is looked up.
    file.close();
    // Index 1 is now in both places, and the environment wins; index 2 below is in the file alone.
    EXPECT_EQ(totalcommon::getSecretKey(totalcommon::SignKey), QStringLiteral("dummy-sign-key"));
    EXPECT_EQ(totalcommon::getSecretKey(totalcommon::SavedInfoKey), QStringLiteral("0123456789abcdef0123456789abcdef"));
}

TEST_F(KeyTexts, MissingKeyIsEmptyWithOneWarningLine)
{
    // Asked for twice on purpose: both calls return an empty text, but just one warning may be
    // logged.
    EXPECT_TRUE(totalcommon::getSecretKey(totalcommon::TeacherTicketKey).isEmpty());
    EXPECT_TRUE(totalcommon::getSecretKey(totalcommon::TeacherTicketKey).isEmpty());
    const QStringList warnings = logLines().filter(QStringLiteral("no key text for index 4"));
    ASSERT_EQ(warnings.size(), 1) << logLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("TAVORA_KEY_4")));
}

TEST_F(KeyTexts, SigningRule)
{
    // The "&" inside a value shows that signing uses raw text, and the old "sign" entry must not
    // influence the result.
    const QMap<QString, QString> params{{QStringLiteral("user_id"), QStringLiteral("42")},
                                        {QStringLiteral("app_id"), totalcommon::getSecretKey(totalcommon::AppId)},
                                        {QStringLiteral("timestamp"), QStringLiteral("1700000000123")},
                                        {QStringLiteral("computer_unique_sign"), QStringLiteral("a b&c")},
                                        {QStringLiteral("sign"), QStringLiteral("stale")}};
    const QString text = totalcommon::signingText(params);
    // Ascending keys, raw values, "sign" left out.
    EXPECT_EQ(text, QStringLiteral("app_id=test-app-id&computer_unique_sign=a b&c&timestamp=1700000000123&user_id=42"));
    const QString sign = totalcommon::signParameters(params);
    EXPECT_EQ(sign, opensslHmac(text.toUtf8(), "dummy-sign-key"));
    EXPECT_EQ(sign, totalcommon::hMacSha256(text, QStringLiteral("dummy-sign-key"), false));

    QMap<QString, QString> changed = params;
    // One changed digit in a value must give another sign.
    changed[QStringLiteral("user_id")] = QStringLiteral("43");
    EXPECT_NE(totalcommon::signParameters(changed), sign);
    EXPECT_TRUE(totalcommon::signingText({}).isEmpty());
}

TEST_F(KeyTexts, SignedQueryEncodesValuesAndSignsTheRawOnes)
{
    // The value imitates a further parameter and holds a blank, a plus, a percent sign and a
    // non-ASCII character, which would change meaning if left unencoded.
    const QMap<QString, QString> params{{QStringLiteral("live_id"), QStringLiteral("x&user_id=7 +%\u4e2d")},
                                        {QStringLiteral("app_id"), totalcommon::getSecretKey(totalcommon::AppId)},
                                        {QStringLiteral("timestamp"), QStringLiteral("1700000000123")},
                                        {QStringLiteral("sign"), QStringLiteral("stale")}};
    const QString sign = totalcommon::signParameters(params);
    const QString query = totalcommon::signedQuery(params);
    EXPECT_EQ(query, QStringLiteral("app_id=test-app-id&live_id=x%26user_id%3D7%20%2B%25%E4%B8%AD"
                                    "&timestamp=1700000000123&sign=")
                         + sign);
    // Decoded, the query gives back every raw value, and the sign is the one of those values.
    const QUrlQuery decoded(query);
    EXPECT_EQ(decoded.queryItemValue(QStringLiteral("live_id"), QUrl::FullyDecoded), params.value(QStringLiteral("live_id")));
    // app_id, live_id, timestamp and sign: the "user_id=7" inside the value did not become a fifth
    // item, and the stale sign was replaced, not added to.
    EXPECT_EQ(decoded.queryItems().size(), 4);
    // With no parameters there is no leading "&", and the sign is that of the empty text.
    EXPECT_EQ(totalcommon::signedQuery({}), QStringLiteral("sign=") + totalcommon::signParameters({}));
}
