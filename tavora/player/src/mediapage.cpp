// Filling and loading the media page; the live page's address.
#include <player/mediapage.h>

#include <player/kxwebengineview.h>

#include "playerrules.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

namespace mediapage {

QString mediaPageFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/meida-player.html");
}

QString livePageFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/m3u8-player.html");
}

QString filledPageFile(const QString &pageFile, const QString &url, int type, int startMs, bool autoPlay, int gain)
{
    QFile file(pageFile);
    // A page file that cannot be opened gives an empty string, which loadMediaPage hands to the
    // view as an empty page.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return playerrules::filledMediaPage(QString::fromUtf8(file.readAll()), url, type, startMs, autoPlay, gain);
}

void loadMediaPage(KxWebEngineView *view, const QString &url, int type, int startMs, bool autoPlay, int gain)
{
    const QString html = filledPageFile(mediaPageFile(), url, type, startMs, autoPlay, gain);
    // The closing slash makes the program's folder itself the base, so relative names in the page
    // are found inside it; without the slash they would resolve in its parent.
    const QString base = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QLatin1Char('/')).toString(QUrl::FullyEncoded);
    // Must come before setHtml, whose startPage turns this mark into the hold on page calls.
    view->awaitMediaPage();
    view->setHtml(html, base);
}

QString livePageUrl(const QString &hlsAddress)
{
    return playerrules::livePageAddress(livePageFile(), hlsAddress);
}

} // namespace mediapage
