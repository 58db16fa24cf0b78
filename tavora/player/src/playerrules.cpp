// The players' pure rules.
#include "playerrules.h"

#include <QTime>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace playerrules {

QString secondsText(double seconds)
{
    return QString::number(seconds, 'g', 6);
}

QString singleQuoted(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : text) {
        // A single pass over the source text keeps added backslashes from being escaped again: a'b
        // becomes 'a\'b'.
        switch (c.unicode()) {
        case '\\': quoted += QLatin1String("\\\\"); break;
        case '\'': quoted += QLatin1String("\\'"); break;
        case '\n': quoted += QLatin1String("\\n"); break;
        case '\r': quoted += QLatin1String("\\r"); break;
        // Line separators end a string literal in older engines.
        case 0x2028: quoted += QLatin1String("\\u2028"); break;
        case 0x2029: quoted += QLatin1String("\\u2029"); break;
        default: quoted += c;
        }
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

QString changeSourceScript(const QString &src, int type, bool autoplay, int gain)
{
    // One arg() call: a "%2" in the source stays text.
    return QStringLiteral("changeSource(%1, %2, %3, %4);")
        .arg(singleQuoted(src), QString::number(type), QString::number(autoplay ? 1 : 0), QString::number(gain));
}

QString gotoPositionScript(double seconds)
{
    return QStringLiteral("gotoPosition(") + secondsText(seconds) + QStringLiteral(");");
}

QString attributeEscaped(const QString &text)
{
    QString escaped = text.toHtmlEscaped(); // & < > "
    // The single quote comes last; done earlier, the & of its entity would itself be escaped.
    return escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

QString filledMediaPage(const QString &page, const QString &url, int type, int startMs, bool autoPlay, int gain)
{
    if (url.isEmpty())
        return page;
    QString filled = page;
    const auto fill = [&filled](const char *placeholder, const QString &value) {
        const QString name = QLatin1String(placeholder);
        // For play-time and 12500 ms, data-play-time="${play-time}" becomes data-play-time="12.5".
        // Name and value go into one arg() call, so a "%1" in an address stays text.
        filled.replace(QStringLiteral("data-%1=\"${%1}\"").arg(name), QStringLiteral("data-%1=\"%2\"").arg(name, value));
    };
    // With its double quotes escaped, an address cannot contain a placeholder that the later fills
    // would match.
    fill("play-url", attributeEscaped(url));
    fill("play-type", type == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    // Dividing by 1000.0 keeps the fraction: 1500 gives 1.5.
    fill("play-time", secondsText(startMs / 1000.0));
    fill("play-auto", autoPlay ? QStringLiteral("true") : QStringLiteral("false"));
    fill("play-gain", QString::number(gain));
    return filled;
}

QString livePageAddress(const QString &pageFile, const QString &hlsAddress)
{
    // The address is encoded whole, so its own ? and & do not split the page's query.
    return QUrl::fromLocalFile(pageFile).toString(QUrl::FullyEncoded) + QStringLiteral("?play_url=") +
           QString::fromLatin1(QUrl::toPercentEncoding(hlsAddress));
}

bool inResizeGrip(const QRect &frame, const QPoint &point)
{
    // bottomRight is the last pixel inside: a 100 x 100 frame at 0,0 gives 99,99, and the upright
    // strip covers x 94 to 99 and y 84 to 99.
    const QPoint br = frame.bottomRight();
    const QRect upright(QPoint(br.x() - 5, br.y() - 15), br);
    const QRect lying(QPoint(br.x() - 15, br.y() - 5), br);
    // The frame test matters for frames smaller than the strips, which would otherwise reach
    // outside them.
    return frame.contains(point) && (upright.contains(point) || lying.contains(point));
}

bool beyond(const QPoint &point, const QRect &geometry, const QPoint &limit)
{
    const QPoint corner = geometry.bottomRight();
    return point.x() > limit.x() || point.y() > limit.y() || corner.x() > limit.x() || corner.y() > limit.y();
}

int proportionalHeight(int width, const QSize &picture, int heightCap)
{
    // The fallback also keeps the divisor below from being 0. A 1920 x 1080 picture at width 640
    // gives 360, or 300 with a cap of 300.
    const QSize proportions = picture.width() > 0 ? picture : QSize(500, 300);
    double height = double(proportions.height()) * width / proportions.width();
    if (heightCap > 0 && height > heightCap)
        height = heightCap;
    return int(height);
}

int trackX(int width, int thumbWidth, double rate)
{
    return int((width - thumbWidth) * rate + thumbWidth / 2);
}

double rateAt(int x, int width, int thumbWidth)
{
    const int track = width - thumbWidth;
    if (track <= 0)
        return 0.0; // a bar no wider than its thumb has no track
    // With width 200 and thumb 20, x 5 is held to 10 and gives 0, x 55 gives 45 / 180 = 0.25, and
    // x 198 is held to 190 and gives 1.
    const int held = std::max(thumbWidth / 2, std::min(x, width - thumbWidth / 2));
    // The clamp is needed for odd thumbs: width 200 and thumb 21 allow 190 - 10 = 180 on a track
    // of 179, just over 1.
    return clampedRate(double(held - thumbWidth / 2) / track);
}

double clampedRate(double rate)
{
    if (std::isnan(rate))
        return 0.0;
    return std::max(0.0, std::min(rate, 1.0));
}

double playedRate(qint64 cur, qint64 total)
{
    // The result is not held to 1 when cur runs past total; CProgressBar::setRate does that for
    // the bar.
    return total > 0 ? double(cur) / double(total) : 0.0;
}

namespace {

QString clockText(int ms, const QString &format)
{
    // A negative time, or one of 24 hours or more, is not a valid QTime and gives an empty text.
    // 3725000 ms reads 01:02:05 with hours and 02:05 without.
    return QTime::fromMSecsSinceStartOfDay(ms).toString(format);
}

} // namespace

QString audioTimeText(int curMs, int totalMs)
{
    const QString format = QStringLiteral("mm:ss");
    return clockText(curMs, format) + QLatin1Char('/') + clockText(totalMs, format);
}

QString videoTimeText(int curMs, int totalMs)
{
    const QString format = QStringLiteral("hh:mm:ss");
    return clockText(curMs, format) + QLatin1Char('/') + clockText(totalMs, format);
}

QRect fittedPicture(const QSize &window, const QSize &media)
{
    QSize picture = window;
    if (media.width() > 0 && media.height() > 0) {
        const double windowRatio = double(window.width()) / window.height();
        const double mediaRatio = double(media.width()) / media.height();
        // A narrower medium keeps the window's height, a wider one its width. In an 800 x 600
        // window, 1920 x 1080 becomes 800 x 450 at 0,75, and 600 x 800 becomes 450 x 600 at 175,0.
        if (mediaRatio < windowRatio)
            picture = QSize(int(double(window.height()) * media.width() / media.height()), window.height());
        else if (mediaRatio > windowRatio)
            picture = QSize(window.width(), int(double(window.width()) * media.height() / media.width()));
    }
    const QPoint at(int((window.width() - picture.width()) / 2.0), int((window.height() - picture.height()) / 2.0));
    return QRect(at, picture);
}

QSize loadedWindowSize(const QSize &base, const QSize &picture)
{
    // The picture's width is the divisor and must be above 0. A base 800 wide with a 1920 x 1080
    // picture gives 800 x 450; the base's height is not used.
    return QSize(base.width(), int(double(picture.height()) * base.width() / picture.width()));
}

} // namespace playerrules
