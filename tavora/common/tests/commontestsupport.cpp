#include "commontestsupport.h"

#include <corekit/corekit.h>
#include <corekit/resourcefiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace commontest {

void writeFile(const QString &path, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write("x");
    file.flush(); // before the time is set: a later write would move it
    if (modified.isValid()) {
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

IniValue::IniValue(const QString &key, const QVariant &value)
    : m_key(key)
{
    CoreKit::Instance()->globalSettings()->setValue(key, value);
}

IniValue::~IniValue()
{
    CoreKit::Instance()->globalSettings()->remove(m_key);
}

} // namespace commontest

namespace {

// The pictures come from the resource files beside the programs, as in the program.
class ResourceFilesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString folder = qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        const QStringList failed =
            ResourceFiles::registerFiles(folder, {QStringLiteral("appres.rcc"), QStringLiteral("tavora.rcc"), QStringLiteral("qipao.rcc")});
        ASSERT_TRUE(failed.isEmpty()) << "not registered from " << qPrintable(folder);
    }
};

::testing::Environment *const g_resources = ::testing::AddGlobalTestEnvironment(new ResourceFilesEnvironment);

} // namespace
