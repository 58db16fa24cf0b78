// The ini accessor and the run environment.
#include <corekit/corekit.h>

#include "testsupport.h"

#include <QSettings>

#include <gtest/gtest.h>

TEST(CoreKitSettings, OneObjectOnTheIniFileOfTheApplicationFolder)
{
    CoreKit *kit = CoreKit::Instance();
    EXPECT_EQ(kit, CoreKit::Instance());
    QSettings *settings = kit->globalSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->fileName(), testsupport::appFolder() + QStringLiteral("/tavora.ini"));
    EXPECT_EQ(settings->format(), QSettings::IniFormat);

    // A path set after the settings object exists neither replaces it nor moves it to another
    // file, so pointers already handed out stay good.
    kit->setAppPath(QStringLiteral("/elsewhere"));
    EXPECT_EQ(kit->globalSettings(), settings);
    EXPECT_EQ(kit->globalSettings()->fileName(), testsupport::appFolder() + QStringLiteral("/tavora.ini"));
}

TEST(CoreKitSettings, RunEnvironment)
{
    QSettings *settings = CoreKit::Instance()->globalSettings();
    // The value must match whole and in case: "D", "dev" and " d" all give RunEnvNone.
    const std::pair<const char *, CoreKit::RunEnvironment> cases[] = {
        {"d", CoreKit::RunEnvD}, {"t", CoreKit::RunEnvT}, {"s", CoreKit::RunEnvS},
        {"D", CoreKit::RunEnvNone}, {"", CoreKit::RunEnvNone}, {"dev", CoreKit::RunEnvNone},
        {" d", CoreKit::RunEnvNone},
    };
    for (const auto &c : cases) {
        // The environment is read on every call, so each new value shows at once without a new
        // CoreKit.
        settings->setValue(QStringLiteral("/appInfo/environment"), QString::fromLatin1(c.first));
        EXPECT_EQ(CoreKit::Instance()->getRunEnvironment(), c.second) << '"' << c.first << '"';
    }
    settings->remove(QStringLiteral("/appInfo/environment"));
    EXPECT_EQ(CoreKit::Instance()->getRunEnvironment(), CoreKit::RunEnvNone);
    // Writes the removal out, because the ini file in the application folder outlives this test.
    settings->sync();
}
