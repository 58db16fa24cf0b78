// Key texts by index from the environment or "keys.ini"; nothing built in.
#include <textfold/textfold.h>

#include <appfolder/appfolder.h>

#include <QSettings>

textfold *textfold::formatBegin()
{
    static textfold instance;
    return &instance;
}

QString textfold::keyFilePath()
{
    // The same folder as the installation's ini file, so that tests and side-by-side
    // runs that move the application folder bring their own keys.
    return appfolder::resolve() + QStringLiteral("/keys.ini");
}

QString textfold::formatEnd(int index) const
{
    if (index < 0 || index >= KeyCount)
        return QString();

    const QString fromEnv = qEnvironmentVariable(qPrintable(QStringLiteral("TAVORA_KEY_%1").arg(index)));
    if (!fromEnv.isEmpty())
        return fromEnv;

    // A settings object per call: several threads may ask at once, and a QSettings
    // object must not be shared between them.
    const QSettings keys(keyFilePath(), QSettings::IniFormat);
    const QVariant value = keys.value(QStringLiteral("keys/%1").arg(index));
    // An unquoted value with commas reads as a list; a text with commas belongs in quotes.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
