// Program identity and appearance helpers.
#include <corekit/totalcommon.h>

#include <corekit/commonconstants.h>

#include <appfolder/appfolder.h>

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QPalette>
#include <QStringList>

namespace totalcommon {

QString applicationFolder()
{
    return appfolder::resolve();
}

void setApplicationFolder(const QString &folder)
{
    // The variable rather than a value of this library: the programs this one starts inherit it.
    qputenv(appfolder::kVariable, QDir::toNativeSeparators(folder).toLocal8Bit());
}

QString executableName()
{
    return QCoreApplication::applicationName();
}

QString getProductVersion()
{
    // Baked in at build time from the project version: ELF files have no version
    // resource, and every program must report the same text.
    return QStringLiteral(COREKIT_PRODUCT_VERSION);
}

qint64 productVersionToInt(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return 0;
    static const qint64 weights[4] = {100000000LL, 1000000LL, 1000LL, 1LL};
    qint64 sum = 0;
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts.at(i);
        bool digitsOnly = !part.isEmpty();
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digitsOnly = false;
                break;
            }
        }
        if (!digitsOnly)
            continue;
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        if (ok)
            sum += value * weights[i];
    }
    return sum;
}

int clientTypeToClientServerType(int clientType)
{
    return (clientType == 2 || clientType == 3) ? 2 : 1;
}

QString getDefaultFontFamily()
{
    return UiStyle::DefaultFontFamily;
}

QFont getFont(int pointSize, int weight)
{
    return QFont(getDefaultFontFamily(), pointSize, weight);
}

QPalette getPalette(const QColor &color)
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, color);
    return palette;
}

} // namespace totalcommon
