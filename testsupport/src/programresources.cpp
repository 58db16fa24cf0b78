// Linked into a test program (testsupport_resources), registers the program's resource files
// from beside the built programs before any test runs, so that widgets find their pictures as
// they do in tavora.
#include <corekit/resourcefiles.h>

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class ProgramResourcesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString folder = qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        const QStringList failed = ResourceFiles::registerFiles(
            folder, {QStringLiteral("appres.rcc"), QStringLiteral("ppt.rcc"), QStringLiteral("qipao.rcc"),
                     QStringLiteral("reward.rcc"), QStringLiteral("shuicao.rcc"), QStringLiteral("tavora.rcc")});
        ASSERT_TRUE(failed.isEmpty()) << "not registered from " << qPrintable(folder) << ": "
                                      << qPrintable(failed.join(QStringLiteral(", ")));
    }
};

::testing::Environment *const g_programResources = ::testing::AddGlobalTestEnvironment(new ProgramResourcesEnvironment);

} // namespace
