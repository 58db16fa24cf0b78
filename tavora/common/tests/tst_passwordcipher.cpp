// The password cipher against the openssl command line, and what it does with bad input.
#include <common/passwordcipher.h>

#include <QByteArray>
#include <QProcess>

#include <gtest/gtest.h>

using corekit::aesDecryptFromHex;
using corekit::aesEncryptToHex;

namespace {

const QString Key = QStringLiteral("00112233445566778899aabbccddeeff");

// openssl enc -aes-128-ecb over the bytes, as lower-case hex; padding as openssl does it
// unless it is told not to pad.
QString openssl(const QByteArray &input, const QString &hexKey, bool decrypt = false, bool pad = true)
{
    QProcess process;
    QStringList args{QStringLiteral("enc"), QStringLiteral("-aes-128-ecb"), QStringLiteral("-K"), hexKey,
                     QStringLiteral("-nosalt")};
    if (decrypt)
        args << QStringLiteral("-d");
    if (!pad)
        args << QStringLiteral("-nopad");
    process.start(QStringLiteral("openssl"), args);
    if (!process.waitForStarted(10000))
        return QStringLiteral("openssl did not start");
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("openssl failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromLatin1(process.readAllStandardOutput().toHex());
}

} // namespace

TEST(PasswordCipher, MatchesOpensslAndRoundTrips)
{
    const QString texts[] = {
        QString(),                                 // one block of padding only
        QStringLiteral("a"),
        QStringLiteral("exactly16bytes!!"),        // 32 bytes out, the second block padding only
        QStringLiteral("fifteen bytes.."),
        QStringLiteral("密码 with a mix of scripts"), // UTF-8 of several bytes a character
        QString(1500, QLatin1Char('p')),           // long texts are enciphered whole
    };
    for (const QString &text : texts) {
        const QString cipher = aesEncryptToHex(text, Key);
        EXPECT_EQ(cipher, openssl(text.toUtf8(), Key)) << qPrintable(text.left(20));
        EXPECT_EQ(cipher.size(), (text.toUtf8().size() / 16 + 1) * 32);
        EXPECT_EQ(cipher, cipher.toLower());
        EXPECT_EQ(aesDecryptFromHex(cipher, Key), text);
    }
    EXPECT_EQ(aesEncryptToHex(QStringLiteral("exactly16bytes!!"), Key).size(), 64);
}

TEST(PasswordCipher, TheKeyIsTheFirstSixteenBytesOfItsText)
{
    const QString longKey = Key + QStringLiteral("0123456789abcdef");
    EXPECT_EQ(aesEncryptToHex(QStringLiteral("secret"), longKey), openssl("secret", Key));
    EXPECT_EQ(aesDecryptFromHex(openssl("secret", Key), longKey), QStringLiteral("secret"));
}

TEST(PasswordCipher, TheTextEndsAtItsFirstZero)
{
    const QString withZero = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    EXPECT_EQ(aesEncryptToHex(withZero, Key), aesEncryptToHex(QStringLiteral("ab"), Key));
}

TEST(PasswordCipher, BadInputGivesAnEmptyText)
{
    const QString shortKey = QStringLiteral("00112233445566778899aabbccddee"); // 15 bytes
    EXPECT_TRUE(aesEncryptToHex(QStringLiteral("secret"), shortKey).isEmpty());
    EXPECT_TRUE(aesEncryptToHex(QStringLiteral("secret"), QString()).isEmpty());

    const QString good = openssl("secret", Key);
    const QByteArray zeroPad(16, '\0');
    QByteArray seventeen(16, 'x');
    seventeen[15] = char(17);
    struct Case
    {
        const char *what;
        QString cipher;
        QString key;
    };
    const Case cases[] = {
        {"a key that cannot be set", good, shortKey},
        {"no cipher text", QString(), Key},
        {"not whole blocks", good.left(30), Key},
        {"a block and one byte", good + QStringLiteral("00"), Key},
        {"no hexadecimal digits", QStringLiteral("not a cipher text"), Key},
        {"a last byte of 0", openssl(zeroPad, Key, false, false), Key},
        {"a last byte above 16", openssl(seventeen, Key, false, false), Key},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(aesDecryptFromHex(c.cipher, c.key).isEmpty()) << c.what;

    // The wrong key deciphers to noise; whatever its last byte, nothing ends the program.
    aesDecryptFromHex(good, QStringLiteral("ffeeddccbbaa99887766554433221100"));
}
