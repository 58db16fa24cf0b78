// The translation loader shared by the programs.
#include <corekit/translators.h>

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTranslator>

namespace translators {

// Picks Chinese or English for a program and installs the matching translation files.
// installTranslators reads the language settings from the ini file, lets chineseChosen decide, and
// loads what translationFiles lists. A nonzero enable setting makes the stored type decide alone,
// so anything but "zh" means English; otherwise the system's first interface language decides.
bool chineseChosen(int languageEnable, const QString &languageType, const QStringList &uiLanguages,
                   QLocale::Language systemLanguage)
{
    if (languageEnable != 0)
        return languageType == QLatin1String("zh");
    // Only the first language counts: "zh-CN" gives Chinese, while "en-US" before "zh-CN" gives
    // English. The system language is consulted only when the list is empty.
    if (!uiLanguages.isEmpty())
        return uiLanguages.first().toLower().contains(QLatin1String("zh-"));
    return systemLanguage == QLocale::Chinese;
}

QStringList translationFiles(const QString &module, bool chinese)
{
    // Each module's own file first, then the libraries it shows texts of.
    QStringList bases;
    // A module not named here gets an empty list, and installTranslators then returns true without
    // installing anything.
    if (module == QLatin1String("tavora"))
        bases = QStringList{QStringLiteral("tavora"), QStringLiteral("corekit"), QStringLiteral("quizdock")};
    else if (module == QLatin1String("helper") || module == QLatin1String("pusher"))
        bases = QStringList{module, QStringLiteral("corekit")};
    else if (module == QLatin1String("updater"))
        bases = QStringList{module};
    else if (module == QLatin1String("ClipFerry"))
        bases = QStringList{QStringLiteral("clipferry")};

    const QString suffix = chinese ? QStringLiteral("_zh_CN.qm") : QStringLiteral("_en_US.qm");
    QStringList files;
    for (const QString &base : qAsConst(bases))
        files.append(base + suffix);
    return files;
}

} // namespace translators

bool installTranslators(QObject *owner, const QString &module, const QString &folder)
{
    QSettings ini(totalcommon::applicationFolder() + QLatin1Char('/') + FileName::Ini, QSettings::IniFormat);
    const QLocale system = QLocale::system();
    const bool chinese = translators::chineseChosen(ini.value(QStringLiteral("/language/enable"), 0).toInt(),
                                                    ini.value(QStringLiteral("/language/type")).toString(),
                                                    system.uiLanguages(), system.language());

    const QString from = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    bool allInstalled = true;
    for (const QString &file : translators::translationFiles(module, chinese)) {
        // The owner keeps the translator alive while the application uses it, and also holds one
        // whose file failed to load.
        auto *translator = new QTranslator(owner);
        // Only the file itself: QTranslator would otherwise try shorter names ("tavora" is the program).
        const QString path = QDir(from).filePath(file);
        const bool loaded = QFileInfo::exists(path) && translator->load(path);
        const bool installed = loaded && QCoreApplication::installTranslator(translator);
        // A missing file makes the result false but does not stop the loop, so the remaining files
        // are still installed.
        allInstalled = allInstalled && installed;
    }
    return allInstalled;
}
