// Program identity and appearance helpers.
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include "testsupport.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <QProcess>

#include <gtest/gtest.h>

// Compares the program identity, appearance and application folder helpers of totalcommon with
// fixed expected values. The folder tests share process-wide state, the TAVORA_APP_DIR environment
// variable: they save it, change it and put it back, so that tests running later still see
// testsupport::appFolder().
TEST(ProductVersion, IsTheBakedProjectVersion)
{
    const QString version = totalcommon::getProductVersion();
    EXPECT_EQ(version, QStringLiteral(TAVORA_EXPECTED_VERSION));
    EXPECT_EQ(version.split(QLatin1Char('.')).size(), 4);
    EXPECT_GT(totalcommon::productVersionToInt(version), 0);
}

TEST(ProductVersion, ToInt)
{
    const std::pair<const char *, qint64> cases[] = {
        {"1.2.8.46", 100000000LL + 2000000LL + 8000LL + 46},
        {"1.2.8", 0},
        {"1.2.8.46.1", 0},
        {"", 0},
        {"1.x.8.46", 100000000LL + 8000LL + 46},
        {"1..8.46", 100000000LL + 8000LL + 46},
        {"1.2.8.-4", 100000000LL + 2000000LL + 8000LL},
        {"0.0.0.1000", 1000},      // the weights overlap: the fourth part reaches into the third
        {"21.0.0.0", 2100000000LL}, // beyond 32 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(totalcommon::productVersionToInt(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(ClientType, ToClientServerType)
{
    // Only 2 and 3 become 2 here; 0, negative and unknown types fall back to 1.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 2}, {0, 1}, {7, 1}, {-1, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(totalcommon::clientTypeToClientServerType(c.first), c.second) << c.first;
}

TEST(Appearance, FontAndPalette)
{
    EXPECT_EQ(totalcommon::getDefaultFontFamily(), QStringLiteral("Microsoft YaHei"));
    const QFont font = totalcommon::getFont(12, 75);
    EXPECT_EQ(font.family(), QStringLiteral("Microsoft YaHei"));
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(font.weight(), 75);

    const QPalette palette = totalcommon::getPalette(QColor(QStringLiteral("#25475c")));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(QStringLiteral("#25475c")));
}

TEST(ProgramIdentity, ExecutableNameIsTheApplicationName)
{
    EXPECT_EQ(totalcommon::executableName(), QCoreApplication::applicationName());
    EXPECT_EQ(totalcommon::executableName(), QStringLiteral("corekit_tests"));
}

TEST(ApplicationFolder, EnvironmentOverridesTheProgramsFolder)
{
    EXPECT_EQ(totalcommon::applicationFolder(), testsupport::appFolder());

    const QByteArray saved = qgetenv("TAVORA_APP_DIR");
    // Without the variable, the folder is the one the executable lies in.
    qunsetenv("TAVORA_APP_DIR");
    EXPECT_EQ(totalcommon::applicationFolder(), QCoreApplication::applicationDirPath());
    // The value is cleaned when read: ".." is resolved and the trailing slash goes.
    qputenv("TAVORA_APP_DIR", QByteArrayLiteral("/some/where/../else/"));
    EXPECT_EQ(totalcommon::applicationFolder(), QStringLiteral("/some/else"));
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restore.
    qputenv("TAVORA_APP_DIR", saved);
}

// The function and DataSingleton's setter name one folder, which the programs started afterwards
// inherit. (CoreKit's setter is the same call until its ini object exists: CoreKitSettings.)
TEST(ApplicationFolder, OneFolderForTheProcessAndThePrograms)
{
    const QByteArray saved = qgetenv("TAVORA_APP_DIR");
    const auto childSees = [] {
        QProcess child;
        // The shell expands the variable from the environment it inherited, and printf adds no
        // newline, so the output can be compared exactly.
        child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"$TAVORA_APP_DIR\"")});
        EXPECT_TRUE(child.waitForFinished(10000));
        return QString::fromLocal8Bit(child.readAllStandardOutput());
    };

    totalcommon::setApplicationFolder(QStringLiteral("/srv/tavora/"));
    EXPECT_EQ(totalcommon::applicationFolder(), QStringLiteral("/srv/tavora"));
    // A child gets the text as it was set, trailing slash included; only applicationFolder()
    // returns it cleaned.
    EXPECT_EQ(childSees(), QStringLiteral("/srv/tavora/"));
    DataSingleton::Instance()->setAppPath(QStringLiteral("/srv/other"));
    EXPECT_EQ(totalcommon::applicationFolder(), QStringLiteral("/srv/other"));

    qputenv("TAVORA_APP_DIR", saved);
    EXPECT_EQ(totalcommon::applicationFolder(), testsupport::appFolder());
}
