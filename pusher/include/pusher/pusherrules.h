// The pusher's pure rules: its argument, the recordings' folder and file names, the notices' size
// text, the bit rate of a stream status and the status window's text colour.
#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace pusherrules {

// The parent's process id from the one argument: a decimal number above 0 (as QString::toInt
// reads it), else 0.
int parentPid(const QString &argument);

// A live id that can be a folder of its own: not empty, no '/' or '\\', not "." or "..".
bool isPlainName(const QString &liveId);

// The recording's file name: the local clock in milliseconds minus the clock offset (64-bit, so
// that no offset wraps), in decimal, followed by the suffix.
QString recordFileName(qint64 nowMs, qint64 diffTimeMs, const QString &suffix);

// The "file_size" of the end notice: the bytes in mebibytes, at most 6 significant digits in the
// shorter of fixed and exponent notation (1048576 gives "1", 10 gives "9.53674e-06").
QString fileSizeText(qint64 bytes);

// The stream's send rate in kbit/s from the bytes a second of a status, in unsigned 32-bit
// arithmetic as the library counts (1 to 124 bytes a second are 0 kbit/s).
quint32 bandwidthKbps(quint32 bytesPerSecond);

// What the status window's lines are drawn in while pushing: red unless connected; connected,
// green, or yellow below 200 kbit/s; red again with more than 2 % loss or no bandwidth; and the
// alarm colour above all when a process's CPU or memory is over its limit.
QColor statusColour(bool connected, quint32 bandwidthKbps, double lossRate, bool alarm);

// The alarm colour of the CPU and memory lines.
inline const QColor AlarmColour = QColor(QStringLiteral("#620379"));

} // namespace pusherrules
