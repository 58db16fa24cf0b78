// The players' pure rules: the page calls' texts, the media page's filling, the live page's
// address, the player window's resize grip, bounds and proportions, the seek bar's track, the time
// texts and the picture's fit in a video window.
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

// The seek bar's track in a bar of the width with a thumb of the width (halves are whole-number
// divisions): the x of the rate, (width - thumb) x rate + thumb / 2, truncated; and the rate under
// a pointer's x, which is held to the track between thumb / 2 and width - thumb / 2.
int trackX(int width, int thumbWidth, double rate);
double rateAt(int x, int width, int thumbWidth);
// The rate held to [0, 1]; what is no number counts as 0.
double clampedRate(double rate);
// The played part, cur / total; 0 while the total is not known.
double playedRate(qint64 cur, qint64 total);

// The audio player's time, "mm:ss/mm:ss" (the minutes wrap at 60), and the video player's,
// "hh:mm:ss/hh:mm:ss", of milliseconds since the start.
QString audioTimeText(int curMs, int totalMs);
QString videoTimeText(int curMs, int totalMs);

// The picture in a video window of the size: the medium's proportions (the whole window when the
// medium has no width or height, or has the window's), centred; sizes and place truncated.
QRect fittedPicture(const QSize &window, const QSize &media);
// The teacher's window once the medium is known: the base's width, the picture's proportions.
QSize loadedWindowSize(const QSize &base, const QSize &picture);

} // namespace playerrules
