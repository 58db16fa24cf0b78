// The pusher's pure rules.
#include <pusher/pusherrules.h>

namespace pusherrules {

// Pure functions that turn outside strings and counters into checked or displayable values; a pid
// argument that is no positive decimal number, such as "12x" or "-5", becomes 0.
int parentPid(const QString &argument)
{
    bool ok = false;
    const int pid = argument.toInt(&ok, 10);
    return ok && pid > 0 ? pid : 0;
}

// Dots are refused only as the whole name: "a..b" passes, while "..", "a/b" and the empty name do
// not.
bool isPlainName(const QString &liveId)
{
    return !liveId.isEmpty() && !liveId.contains(QLatin1Char('/')) && !liveId.contains(QLatin1Char('\\'))
           && liveId != QLatin1String(".") && liveId != QLatin1String("..");
}

QString recordFileName(qint64 nowMs, qint64 diffTimeMs, const QString &suffix)
{
    return QString::number(nowMs - diffTimeMs) + suffix;
}

QString fileSizeText(qint64 bytes)
{
    return QString::number(double(bytes) / 1024.0 / 1024.0, 'g', 6);
}

// Whole-number division: 125000 gives 1000, but anything below 125 bytes gives 0, which
// statusColour paints red.
quint32 bandwidthKbps(quint32 bytesPerSecond)
{
    return bytesPerSecond * 8u / 1000u;
}

// Later tests override earlier ones, and the alarm overrides them all. Connected at 150 kbps with
// a loss of 0.01 is yellow; a loss of 0.03 makes it red, while exactly 0.02 does not.
QColor statusColour(bool connected, quint32 bandwidthKbps, double lossRate, bool alarm)
{
    QColor colour(255, 0, 0);
    if (connected) {
        colour = QColor(0, 255, 0);
        if (bandwidthKbps > 0 && bandwidthKbps < 200)
            colour = QColor(255, 255, 0);
    }
    if (lossRate > 0.02 || bandwidthKbps == 0)
        colour = QColor(255, 0, 0);
    return alarm ? AlarmColour : colour;
}

} // namespace pusherrules
