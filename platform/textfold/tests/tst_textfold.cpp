// Key texts by index: from "keys.ini" in the application folder, overridden by TAVORA_KEY_<n>.
#include <textfold/textfold.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fresh application folder and no key variables for each test; the old state comes back after.
class TextfoldTest : public ::testing::Test
{
protected:
    // Points the application folder at the temporary one and clears the key variables, so that
    // settings from the surrounding shell cannot override the file a test writes.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedAppDir = qgetenv("TAVORA_APP_DIR");
        qputenv("TAVORA_APP_DIR", m_dir.path().toUtf8());
        for (int i = 0; i < textfold::KeyCount; ++i) {
            m_savedKeys[i] = qgetenv(varName(i).constData());
            qunsetenv(varName(i).constData());
        }
    }
    void TearDown() override
    {
        qputenv("TAVORA_APP_DIR", m_savedAppDir);
        for (int i = 0; i < textfold::KeyCount; ++i) {
            // qgetenv() gives an empty array for an unset variable as well as an empty one. Both
            // end up unset, which makes no difference to formatEnd(), as it ignores empty
            // variables.
            if (m_savedKeys[i].isEmpty())
                qunsetenv(varName(i).constData());
            else
                qputenv(varName(i).constData(), m_savedKeys[i]);
        }
    }

    // Must build the same name as formatEnd() does: index 3 gives TAVORA_KEY_3.
    static QByteArray varName(int index) { return "TAVORA_KEY_" + QByteArray::number(index); }

    // Replaces the whole file on each call. The QFile closes when it goes out of scope, so the
    // text is on disk before the next formatEnd() opens it.
    void writeKeys(const QByteArray &text)
    {
        QFile file(m_dir.path() + QStringLiteral("/keys.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Each test gets its own fixture object and so its own folder, which is deleted with it.
    QTemporaryDir m_dir;
    QByteArray m_savedAppDir;
    QByteArray m_savedKeys[textfold::KeyCount];
};

} // namespace

TEST_F(TextfoldTest, ReadsKeysIniOfTheApplicationFolder)
{
    // Checked first, because the expectations below only mean something if the temporary folder is
    // the one being read.
    EXPECT_EQ(textfold::keyFilePath(), m_dir.path() + QStringLiteral("/keys.ini"));
    writeKeys("; dummy keys of the test\n"
              "[keys]\n"
              "0=test-app-id\n"
              "1=dummy signing key\n"
              "2=\"with, comma\"\n"
              "3=a,b\n");
    textfold *keys = textfold::formatBegin();
    EXPECT_EQ(keys, textfold::formatBegin());
    EXPECT_EQ(keys->formatEnd(0), QStringLiteral("test-app-id"));
    EXPECT_EQ(keys->formatEnd(1), QStringLiteral("dummy signing key"));
    EXPECT_EQ(keys->formatEnd(2), QStringLiteral("with, comma"));
    // Unquoted, the value is read as a list of "a" and "b", and formatEnd() joins it again with a
    // comma; the quoted text above stays a single string.
    EXPECT_EQ(keys->formatEnd(3), QStringLiteral("a,b"));
    // The same text on every call.
    EXPECT_EQ(keys->formatEnd(1), QStringLiteral("dummy signing key"));
}

TEST_F(TextfoldTest, EnvironmentWinsOverTheFile)
{
    writeKeys("[keys]\n0=from-file\n1=file-key\n");
    qputenv("TAVORA_KEY_1", "env-key");
    // Index 4 has no entry in the file, so this covers a key that comes from the environment
    // alone.
    qputenv("TAVORA_KEY_4", "teacher-ticket-key");
    qputenv("TAVORA_KEY_0", ""); // set but empty: the file's text stays
    textfold *keys = textfold::formatBegin();
    EXPECT_EQ(keys->formatEnd(0), QStringLiteral("from-file"));
    EXPECT_EQ(keys->formatEnd(1), QStringLiteral("env-key"));
    EXPECT_EQ(keys->formatEnd(4), QStringLiteral("teacher-ticket-key"));
}

TEST_F(TextfoldTest, MissingKeysAreEmpty)
{
    textfold *keys = textfold::formatBegin();
    // No file at all.
    for (int i = 0; i < textfold::KeyCount; ++i)
        EXPECT_TRUE(keys->formatEnd(i).isEmpty()) << i;

    // The file appears after the first lookups and is still seen, as each call reads it anew. The
    // entry for 1 sits in another group and must not be found as "keys/1".
    writeKeys("[keys]\n0=only-the-id\n[other]\n1=not-a-key\n");
    EXPECT_EQ(keys->formatEnd(0), QStringLiteral("only-the-id"));
    EXPECT_TRUE(keys->formatEnd(1).isEmpty());

    // Indexes outside the table, even when a variable of that name exists.
    qputenv("TAVORA_KEY_5", "five");
    EXPECT_TRUE(keys->formatEnd(5).isEmpty());
    EXPECT_TRUE(keys->formatEnd(-1).isEmpty());
    // Removed by hand, since TearDown() only restores indexes 0 to 4.
    qunsetenv("TAVORA_KEY_5");
}
