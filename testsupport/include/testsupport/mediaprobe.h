// What a stream or a media file holds, read by Debian's ffprobe and ffmpeg: its streams, the
// loudness of its sound and a decoded picture. Each runs the program while the test's event loop
// goes on.
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>

namespace testsupport {

// ffprobe's streams and format of the input (a file or an address): {"streams": [...],
// "format": {...}}, or an empty object when it could not be read.
QJsonObject probeMedia(const QString &input, int timeoutMs = 30000);

// The first stream of the kind ("video" or "audio") in a probe, or an empty object.
QJsonObject streamOf(const QJsonObject &probe, const QString &kind);

struct Loudness
{
    bool measured = false;
    double meanDb = -200; // ffmpeg's volumedetect: -91 dB is digital silence
    double maxDb = -200;
};

// The sound of the input from `from` seconds on, `seconds` long.
Loudness loudnessOf(const QString &input, double from, double seconds, int timeoutMs = 30000);

// The picture of the input at `at` seconds (the first one for a live address); null when none.
QImage pictureOf(const QString &input, double at = 0, int timeoutMs = 30000);

} // namespace testsupport
