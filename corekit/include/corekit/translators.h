// The programs' translation loader: picks the language and installs a module's translation files.
#pragma once

#include <corekit/corekit_global.h>

#include <QLocale>
#include <QString>
#include <QStringList>

class QObject;

// Installs the translation files of a program module ("tavora", "helper", "pusher", "updater",
// "ClipFerry") in the application, each a QTranslator owned by owner, loaded from the folder
// (the programs' folder when empty). The language follows "/language/enable" and
// "/language/type" of "tavora.ini" in the application folder, else the system locale. True when
// every file loaded and installed (also for a module without files); a failure does not stop
// the files after it.
COREKIT_EXPORT bool installTranslators(QObject *owner, const QString &module, const QString &folder = QString());

namespace translators {

// The language rule: with languageEnable non-zero, Chinese exactly when languageType is "zh";
// otherwise Chinese when the first user-interface language, lower-cased, contains "zh-", and,
// without any, when the system language is Chinese.
COREKIT_EXPORT bool chineseChosen(int languageEnable, const QString &languageType, const QStringList &uiLanguages,
                                  QLocale::Language systemLanguage);

// The module's files in load order ("tavora_zh_CN.qm", ...); empty for an unknown module.
COREKIT_EXPORT QStringList translationFiles(const QString &module, bool chinese);

} // namespace translators
