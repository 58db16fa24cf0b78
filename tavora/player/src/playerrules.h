// The players' pure rules: the page calls' texts, the media page's filling, the live page's
// address, and the player window's resize grip, bounds and proportions.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace playerrules {

// Seconds in general notation with 6 significant digits: 12.5, 0, 1234.57, 1.23457e+06.
QString secondsText(double seconds);
// The text as a JavaScript string in single quotes; backslashes, single quotes and line breaks
// are escaped, so the page receives the text unchanged.
QString singleQuoted(const QString &text);
// "changeSource('<src>', <type>, <1|0>, <gain>);"
QString changeSourceScript(const QString &src, int type, bool autoplay, int gain);
// "gotoPosition(<seconds>);"
QString gotoPositionScript(double seconds);

// The text for an attribute value between double quotes: &, <, >, " and ' as entities, which
// the page reads back as the text itself.
QString attributeEscaped(const QString &text);
// The media page's template with its five placeholders filled at every occurrence (type 1 audio,
// else video; the start in milliseconds). An empty address leaves the template as it is.
QString filledMediaPage(const QString &page, const QString &url, int type, int startMs, bool autoPlay, int gain);

// The live page's address: the page file's URL with the HLS address, as UTF-8 with every byte but
// the unreserved characters percent-encoded, in the query "play_url".
QString livePageAddress(const QString &pageFile, const QString &hlsAddress);

// The resize grip inside a frame: a 6 x 16 and a 16 x 6 strip that meet at its bottom-right pixel.
bool inResizeGrip(const QRect &frame, const QPoint &point);
// Whether the point or the geometry's bottom-right corner lies right of or below the limit.
bool beyond(const QPoint &point, const QRect &geometry, const QPoint &limit);
// The height for the width in the picture's proportions (500 x 300 while the picture has no
// width), capped at heightCap when it is above 0; truncated.
int proportionalHeight(int width, const QSize &picture, int heightCap);

} // namespace playerrules
