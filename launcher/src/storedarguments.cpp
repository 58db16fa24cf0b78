// The main program's stored arguments.
#include "storedarguments.h"

#include <QSettings>
#include <QVariant>

QStringList storedArguments(const QString &iniFile)
{
    const QVariant value = QSettings(iniFile, QSettings::IniFormat).value(QStringLiteral("/%1/%2").arg(QStringLiteral("startup"), QStringLiteral("parameter")));
    // An unquoted value with commas reads as a list: its text is the parts joined again.
    const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
    return text.split(QStringLiteral("&&"), Qt::KeepEmptyParts, Qt::CaseSensitive);
}
