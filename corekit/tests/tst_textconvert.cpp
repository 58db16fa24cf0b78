// Conversions between full-width and half-width forms and between character sets.
#include <corekit/systemutils.h>

#include <QTextCodec>

#include <gtest/gtest.h>

using totalcommon::FullToHalf;
using totalcommon::HalfToFull;

TEST(FullHalfWidth, CharacterByCharacter)
{
    struct Case
    {
        QString full;
        QString half;
    };
    const Case both[] = {
        {QStringLiteral("\uFF21"), QStringLiteral("A")},
        {QStringLiteral("\uFF41"), QStringLiteral("a")},
        {QStringLiteral("\u3000"), QStringLiteral(" ")},
        {QStringLiteral("\u3002"), QStringLiteral(".")},
        {QStringLiteral("\uFF01"), QStringLiteral("!")}, // both ends of the range
        {QStringLiteral("\uFF5E"), QStringLiteral("~")},
        {QStringLiteral("\uFF11\uFF12\u3000\uFF58"), QStringLiteral("12 x")},
        {QStringLiteral("\n"), QStringLiteral("\n")}, // control characters stay
        {QStringLiteral("\u4E2D\u6587"), QStringLiteral("\u4E2D\u6587")},
        {QString(), QString()},
    };
    for (const Case &c : both) {
        EXPECT_EQ(FullToHalf(c.full), c.half) << c.full.toStdString();
        EXPECT_EQ(HalfToFull(c.half), c.full) << c.half.toStdString();
    }
    // Forms without a counterpart stay as they are.
    EXPECT_EQ(FullToHalf(QStringLiteral("\uFF0E")), QStringLiteral(".")); // full-width full stop
    EXPECT_EQ(HalfToFull(QStringLiteral("\uFF21\u007F\t")), QStringLiteral("\uFF21\u007F\t"));
    EXPECT_EQ(FullToHalf(QStringLiteral("\uFF00\uFF5F")), QStringLiteral("\uFF00\uFF5F"));
}

class LocaleConversions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }
    void TearDown() override { QTextCodec::setCodecForLocale(m_saved); }

    QTextCodec *m_saved = nullptr;
};

TEST_F(LocaleConversions, MultiToWideUsesTheLocaleEncoding)
{
    EXPECT_EQ(totalcommon::MultiToWide("h\xc3\xa9llo \xe4\xb8\xad\xe6\x96\x87"), std::wstring(L"h\u00e9llo \u4e2d\u6587"));
    EXPECT_EQ(totalcommon::MultiToWide(""), std::wstring());
    // An invalid sequence ends the text; so does a NUL.
    EXPECT_EQ(totalcommon::MultiToWide("ab\xff" "cd"), std::wstring(L"ab"));
    EXPECT_EQ(totalcommon::MultiToWide(std::string("ab\0cd", 5)), std::wstring(L"ab"));
    // At most 2000 characters.
    EXPECT_EQ(totalcommon::MultiToWide(std::string(2500, 'x')), std::wstring(2000, L'x'));
    std::string chinese;
    for (int i = 0; i < 2100; ++i)
        chinese += "\xe4\xb8\xad";
    EXPECT_EQ(totalcommon::MultiToWide(chinese), std::wstring(2000, L'\u4e2d'));
}

TEST(WideToMulti, CodePage936)
{
    EXPECT_EQ(totalcommon::WideToMulti(L"\u4e2d\u6587abc"), std::string("\xd6\xd0\xce\xc4" "abc"));
    EXPECT_EQ(totalcommon::WideToMulti(L""), std::string());
    // A character outside GBK ends the text there.
    EXPECT_EQ(totalcommon::WideToMulti(L"a\U0001F600b"), std::string("a"));
    EXPECT_EQ(totalcommon::WideToMulti(L"a\u00e9"), std::string("a\xa8\xa6"));
    // At most 2000 bytes, never half a character.
    EXPECT_EQ(totalcommon::WideToMulti(std::wstring(2500, L'x')), std::string(2000, 'x'));
    std::string expected;
    for (int i = 0; i < 999; ++i)
        expected += "\xd6\xd0";
    EXPECT_EQ(totalcommon::WideToMulti(L"a" + std::wstring(1500, L'\u4e2d')), "a" + expected);
}
