// Reading streams and files with ffprobe and ffmpeg.
#include <testsupport/mediaprobe.h>
#include <testsupport/waituntil.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testsupport {
namespace {

// Runs the program to its end; its standard output, or its standard error with errorOutput.
QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs, bool errorOutput = false)
{
    QProcess process;
    // The report is read from standard error when asked for; otherwise the program's error
    // messages pass through to the test's own output.
    process.setProcessChannelMode(errorOutput ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    // ffmpeg takes key commands from its standard input; the null device gives it none.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    // Waits with the event loop running, so a server living in this same process can go on feeding
    // the stream that is being read.
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    // The exit code is not looked at; callers judge by the output, where a failed start or a
    // timeout shows as an empty result.
    return errorOutput ? process.readAllStandardError() : process.readAllStandardOutput();
}

} // namespace

QJsonObject probeMedia(const QString &input, int timeoutMs)
{
    const QByteArray json = run(QStringLiteral("ffprobe"),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                 QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"), input},
                                timeoutMs);
    // Empty or unreadable output becomes an empty object, which is the sign of failure.
    return QJsonDocument::fromJson(json).object();
}

// The first stream of the kind, such as \"video\" or \"audio\"; an empty object when there is
// none.
QJsonObject streamOf(const QJsonObject &probe, const QString &kind)
{
    for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == kind)
            return stream.toObject();
    return {};
}

Loudness loudnessOf(const QString &input, double from, double seconds, int timeoutMs)
{
    // Standing before -i, -ss and -t limit what is read from the input. The volumedetect filter
    // writes its result to the log on standard error, so the log level is not lowered here, and
    // the decoded sound itself is discarded.
    const QString report = QString::fromUtf8(run(QStringLiteral("ffmpeg"),
                                                 {QStringLiteral("-hide_banner"), QStringLiteral("-nostats"), QStringLiteral("-ss"),
                                                  QString::number(from), QStringLiteral("-t"), QString::number(seconds),
                                                  QStringLiteral("-i"), input, QStringLiteral("-vn"), QStringLiteral("-af"),
                                                  QStringLiteral("volumedetect"), QStringLiteral("-f"), QStringLiteral("null"),
                                                  QStringLiteral("-")},
                                                 timeoutMs, true));
    Loudness loudness;
    const QRegularExpressionMatch mean = QRegularExpression(QStringLiteral("mean_volume: (-?[0-9.]+) dB")).match(report);
    const QRegularExpressionMatch max = QRegularExpression(QStringLiteral("max_volume: (-?[0-9.]+) dB")).match(report);
    // Both values must be found for the result to count as measured: \"mean_volume: -23.4 dB\"
    // gives -23.4.
    if (mean.hasMatch() && max.hasMatch()) {
        loudness.measured = true;
        loudness.meanDb = mean.captured(1).toDouble();
        loudness.maxDb = max.captured(1).toDouble();
    }
    return loudness;
}

QImage pictureOf(const QString &input, double at, int timeoutMs)
{
    // Deleted with its content on return; the picture has been read into memory by then.
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    QStringList arguments{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error")};
    // Without a positive time no seek is asked for and the first frame is taken.
    if (at > 0)
        arguments << QStringLiteral("-ss") << QString::number(at);
    arguments << QStringLiteral("-i") << input << QStringLiteral("-frames:v") << QStringLiteral("1") << QStringLiteral("-y")
              << picture;
    run(QStringLiteral("ffmpeg"), arguments, timeoutMs);
    // If ffmpeg wrote no file, this is a null image.
    return QImage(picture);
}

} // namespace testsupport
