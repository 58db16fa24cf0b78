/*
 * Stateless functions that turn page numbers and item sizes into what a strip of thumbnails needs.
 * An address from pictureAddress is meant to pass through downloaderInput before the download,
 * because the encoded courseware id has to survive one decoding.
 */
#include "thumbnailrules.h"

#include <common/numbertext.h>

#include <QStringList>
#include <QUrl>

namespace thumbnailrules {

namespace {

const QString ResizeQuery = QStringLiteral("?x-oss-process=image/resize,m_fill,h_90,w_120");

} // namespace

QString itemKey(int page)
{
    return corekit::zeroPadNumber(10, page);
}

QString pictureAddress(const QString &root, const QString &coursewareId, int page, bool interactive)
{
    if (interactive) {
        // Page 9 gives "09" and page 10 "10". No slash is put before the folder, so the root must
        // end in one; the courseware id is not used here.
        const QString folder = page <= 9 ? QStringLiteral("0") + QString::number(page) : QString::number(page);
        return root + folder + QStringLiteral("/assets/thumbnail.png") + ResizeQuery;
    }
    // An id from the server stays one segment: "../", "?" or "#" in it cannot move the address.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(coursewareId));
    return root + QLatin1Char('/') + id + QStringLiteral("/image/") + QString::number(page) + QStringLiteral(".jpg")
           + ResizeQuery;
}

QString downloaderInput(const QString &address)
{
    QString escaped = address;
    // "%2F" becomes "%252F", which the downloader decodes back to "%2F".
    return escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
}

bool isOnScreen(int top, int bottom, int viewHeight)
{
    const auto inside = [viewHeight](int y) { return y > 0 && y < viewHeight; };
    return inside(top) || inside(bottom);
}

int scrollValueFor(int count, int itemHeight, int spacing, int areaHeight, int page)
{
    if (page < 1 || count * itemHeight + spacing * (count - 1) <= areaHeight)
        return -1;
    if (page <= 2 || count <= 1)
        return 0;
    // This counts 100 for an item whatever its height, unlike the fit test above, so span can be
    // zero or negative even when the items do not fit.
    const int span = count * 100 - areaHeight;
    if (span <= 0)
        return 0;
    // For 10 items of height 90, spacing 10, area 400 and page 5: span is 600, v is 1000 * 3 / 9 =
    // 333, and the result 333 * 99 / 600 = 54.
    const int v = (count * 100 * (page - 2)) / (count - 1);
    return (v * 99) / span;
}

QString knownQuestionType(const QString &type)
{
    static const QStringList Known = {
        QStringLiteral("DRAG_CLASSIFY"), QStringLiteral("DRAG_PUZZLE"),    QStringLiteral("MULTIPLE"),
        QStringLiteral("LINES"),         QStringLiteral("FILLBLANK"),      QStringLiteral("CARD_MEMORY"),
        QStringLiteral("DRAG_ANIMATION"), QStringLiteral("WORD_SORT"),     QStringLiteral("DRAG_SORT"),
        QStringLiteral("LISTEN_SORT")};
    return Known.contains(type) ? type : QString();
}

} // namespace thumbnailrules
