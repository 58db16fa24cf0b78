// The local recording and its notices.
#include <pusher/screenrecordmanager.h>

#include <pusher/pusherrules.h>
#include <pusher/screenrecordproxy.h>

#include <castcore/ndbroadcast.h>
#include <corekit/corekit.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Runs one local recording at a time through the stream library and announces its begin and end. A
// start builds the folder from the live id and the file name from the corrected clock, starts the
// library, and only then marks the recording as running and sends the begin notice. A stop sends
// the end notice with the file's size and forgets the names. The live id and the time difference
// therefore have to be set before a start.
const QString kRecordSuffix = QStringLiteral(".flv");

void logLine(const QString &text)
{
    CoreKit::Instance()->logMsg(text, QStringLiteral("pusher"));
}

} // namespace

ScreenRecordManager::ScreenRecordManager()
    : m_pRecordProxy(std::make_unique<ScreenRecordProxy>())
{
}

ScreenRecordManager::~ScreenRecordManager() = default;

QString ScreenRecordManager::recordingsRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QStringLiteral("/tavora/");
}

void ScreenRecordManager::setLiveId(const QString &liveId)
{
    m_liveId = liveId;
}

void ScreenRecordManager::setDiffTimeMsc(qint64 diffTimeMs)
{
    m_diffTimeMsc = diffTimeMs;
}

QString ScreenRecordManager::generateRecordFileName(const QString &suffix) const
{
    return pusherrules::recordFileName(QDateTime::currentMSecsSinceEpoch(), m_diffTimeMsc, suffix);
}

// The two outputs are assigned only after the last check, so a failure leaves the caller's strings
// as they were. With the live id "lesson7", a clock of 1000000 and a difference of 2500, the path
// ends in "tavora/lesson7/997500.flv".
bool ScreenRecordManager::createScreenRecordLocation(QString &path, QString &fileName)
{
    // The live id comes from the server: only a plain name may become a folder, never a path
    // that leaves the recordings' root.
    if (!pusherrules::isPlainName(m_liveId)) {
        logLine(QStringLiteral("pusher:createScreenRecordLocation live id is no plain name: %1").arg(m_liveId));
        return false;
    }
    const QString folder = recordingsRoot() + m_liveId + QLatin1Char('/');
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        logLine(QStringLiteral("pusher:createScreenRecordLocation mkpath failed"));
        return false;
    }
    fileName = generateRecordFileName(kRecordSuffix);
    path = folder + fileName;
    return true;
}

int ScreenRecordManager::tkStartScreenRecord(const QByteArray &path)
{
    // The pointer is valid only as long as the byte array lives, which here covers the whole call.
    return NDBroadcast::getInstance()->startRecord(path.constData());
}

int ScreenRecordManager::tkStopScreenRecord()
{
    return NDBroadcast::getInstance()->stopRecord();
}

bool ScreenRecordManager::startScrrenRecord()
{
    logLine(QStringLiteral("pusher ScreenRecordManager startScrrenRecord"));
    // The running recording keeps its file: its end notice must name the file that was written.
    if (m_recording) {
        logLine(QStringLiteral("pusher:: startScrrenRecord a recording runs already"));
        return false;
    }
    if (!createScreenRecordLocation(m_filePath, m_fileName)) {
        logLine(QStringLiteral("pusher:: startScrrenRecord createScreenRecordLocation failed"));
        return false;
    }
    logLine(QStringLiteral("pusher ScreenRecordManager startScrrenRecord file path:%1").arg(m_filePath));
    // Only a result above zero counts as a failure. The path is passed in the system's local 8-bit
    // encoding.
    if (tkStartScreenRecord(m_filePath.toLocal8Bit()) > 0) {
        logLine(QStringLiteral("pusher:: startScrrenRecord tkStartScreenRecord failed"));
        return false;
    }
    // Set only after the library has started, so a failed start sends no notice and does not block
    // the next attempt.
    m_recording = true;
    m_pRecordProxy->notifyBeginRecord(m_liveId, m_fileName);
    return true;
}

bool ScreenRecordManager::stopScreenRecord()
{
    logLine(QStringLiteral("pusher ScreenRecordManager stopScreenRecord"));
    if (tkStopScreenRecord() > 0) {
        logLine(QStringLiteral("pusher:: stopScreenRecord tkStopScreenRecord failed"));
        // The flag and the names stay as they are, so the stop can be tried again and a new start
        // is still refused.
        return false;
    }
    m_recording = false;
    // Looked up after the library has stopped, so that the size is that of the ended recording; a
    // missing file is announced with size 0.
    const QFileInfo file(m_filePath);
    m_pRecordProxy->notifyEndRecord(m_liveId, m_fileName, file.exists() ? file.size() : 0);
    m_fileName.clear();
    m_filePath.clear();
    return true;
}
