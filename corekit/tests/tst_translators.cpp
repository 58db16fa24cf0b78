// The translation loader: the language rule, the files per module and real .qm files installed.
#include <corekit/translators.h>

#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Checks how the translation loader decides between Chinese and English, which .qm files it names
// for a module, and what happens when real files are installed. The decision and the file list are
// tested as pure functions; the installation tests go through the ini file, where LanguageKeys
// puts the language choice for the length of a scope. Installed translators act on the whole
// application, so each test lets its owner objects end their life.
QString binFolder()
{
    return qEnvironmentVariable("TAVORA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
}

// Language keys in the test process's ini file, removed again afterwards.
class LanguageKeys
{
public:
    LanguageKeys(const QVariant &enable, const QVariant &type)
    {
        // The local QSettings writes its changes to disk when it is destroyed, so the keys are in
        // the file once the constructor returns.
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("/language/enable"), enable);
        ini.setValue(QStringLiteral("/language/type"), type);
    }
    ~LanguageKeys()
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        // Removing the group name drops both keys below it.
        ini.remove(QStringLiteral("language"));
    }

private:
    static QString iniPath() { return testsupport::appFolder() + QStringLiteral("/tavora.ini"); }
};

} // namespace

TEST(Translators, TheLanguageRule)
{
    struct Case
    {
        const char *what;
        int enable;
        const char *type;
        QStringList uiLanguages;
        QLocale::Language system;
        bool chinese;
    };
    // A non-zero switch lets the type alone decide, and only the exact text "zh" means Chinese.
    // With 0 the type is ignored and the first user-interface language decides; the system
    // language counts only when that list is empty. So {"en-US", "zh-CN"} on a Chinese system is
    // still English.
    const Case cases[] = {
        {"chosen in the ini file", 1, "zh", {"en-US"}, QLocale::English, true},
        {"any other chosen text is English", 1, "zh_CN", {"zh-CN"}, QLocale::Chinese, false},
        {"any non-zero switch counts", 2, "zh", {}, QLocale::English, true},
        {"the first user-interface language", 0, "zh", {"zh-CN", "en-US"}, QLocale::English, true},
        {"only the first one counts", 0, "", {"en-US", "zh-CN"}, QLocale::Chinese, false},
        {"compared without case", 0, "", {"ZH-TW"}, QLocale::English, true},
        {"a bare language without region", 0, "", {"zh"}, QLocale::Chinese, false},
        {"no list: the system language", 0, "", {}, QLocale::Chinese, true},
        {"no list, another system language", 0, "", {}, QLocale::German, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(translators::chineseChosen(c.enable, QString::fromLatin1(c.type), c.uiLanguages, c.system), c.chinese)
            << c.what;
}

TEST(Translators, FilesPerModule)
{
    using translators::translationFiles;
    // The module's own file comes first, then corekit's; only tavora adds quizdock's, and updater
    // and ClipFerry have just their own.
    EXPECT_EQ(translationFiles(QStringLiteral("tavora"), true),
              (QStringList{"tavora_zh_CN.qm", "corekit_zh_CN.qm", "quizdock_zh_CN.qm"}));
    EXPECT_EQ(translationFiles(QStringLiteral("tavora"), false),
              (QStringList{"tavora_en_US.qm", "corekit_en_US.qm", "quizdock_en_US.qm"}));
    EXPECT_EQ(translationFiles(QStringLiteral("helper"), true), (QStringList{"helper_zh_CN.qm", "corekit_zh_CN.qm"}));
    EXPECT_EQ(translationFiles(QStringLiteral("pusher"), false), (QStringList{"pusher_en_US.qm", "corekit_en_US.qm"}));
    EXPECT_EQ(translationFiles(QStringLiteral("updater"), true), (QStringList{"updater_zh_CN.qm"}));
    EXPECT_EQ(translationFiles(QStringLiteral("ClipFerry"), false), (QStringList{"clipferry_en_US.qm"}));
    EXPECT_TRUE(translationFiles(QStringLiteral("clipferry"), true).isEmpty()) << "the name is compared exactly";
    EXPECT_TRUE(translationFiles(QStringLiteral("launcher"), true).isEmpty());
}

TEST(Translators, InstallsTheChosenFilesFromTheFolder)
{
    QObject owner;
    {
        // The keys are needed only during the call; the translations stay after they are gone.
        LanguageKeys keys(1, QStringLiteral("zh"));
        EXPECT_TRUE(installTranslators(&owner, QStringLiteral("tavora"), binFolder()));
    }
    EXPECT_EQ(QCoreApplication::translate("KXConfirmDialog", "confirm"), QStringLiteral("确定"));
    EXPECT_EQ(QCoreApplication::translate("QDefApplication", "Tips"), QStringLiteral("提示"));
    // One translator per file, each a child of the owner. Deleting the owner deletes them, and a
    // QTranslator takes itself out of the application when destroyed.
    EXPECT_EQ(owner.findChildren<QTranslator *>().size(), 3);

    // The English files take over once installed after the Chinese ones.
    QObject english;
    {
        LanguageKeys keys(1, QStringLiteral("en"));
        EXPECT_TRUE(installTranslators(&english, QStringLiteral("tavora"), binFolder()));
    }
    // Qt asks the translator installed last first, so English wins although the Chinese ones are
    // still installed.
    EXPECT_EQ(QCoreApplication::translate("KXConfirmDialog", "confirm"), QStringLiteral("confirm"));
}

TEST(Translators, MissingFilesFailButTheOthersStillInstall)
{
    LanguageKeys keys(1, QStringLiteral("zh"));
    QTemporaryDir folder;
    // Of tavora's three files only this one is in the folder, so the call reports failure while
    // corekit's texts are still translated.
    ASSERT_TRUE(QFile::copy(binFolder() + QStringLiteral("/corekit_zh_CN.qm"), folder.filePath("corekit_zh_CN.qm")));
    QObject owner;
    EXPECT_FALSE(installTranslators(&owner, QStringLiteral("tavora"), folder.path()));
    EXPECT_EQ(QCoreApplication::translate("KXConfirmDialog", "cancel"), QStringLiteral("取消"));

    QObject none;
    EXPECT_TRUE(installTranslators(&none, QStringLiteral("launcher"), folder.path())) << "no files, nothing failed";
}
