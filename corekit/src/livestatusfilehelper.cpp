// Reader and writer of the live-status file.
#include <corekit/livestatusfilehelper.h>

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

namespace {
const QString LiveIdKey = QStringLiteral("LiveStatus/liveId");
const QString StatusKey = QStringLiteral("LiveStatus/status");
const QString TimestampKey = QStringLiteral("LiveStatus/timestamp");
} // namespace

QString LiveStatusFileHelper::defaultFilePath()
{
    return totalcommon::applicationFolder() + QLatin1Char('/') + FileName::LiveStatus;
}

LiveStatusFileHelper::LiveStatusFileHelper(const QString &path)
    : m_pSettings(new QSettings(path, QSettings::IniFormat))
{
}

LiveStatusFileHelper::~LiveStatusFileHelper()
{
    delete m_pSettings;
}

void LiveStatusFileHelper::setLiveStatus(const QString &liveId, const int &status, const qint64 &timestamp)
{
    m_pSettings->setValue(LiveIdKey, liveId);
    m_pSettings->setValue(StatusKey, status);
    m_pSettings->setValue(TimestampKey, timestamp);
    m_pSettings->sync();
}

bool LiveStatusFileHelper::getLiveStatus(QString &liveId, int &status, qint64 &timestamp)
{
    // Another process writes the file: without this a reader kept for polling would answer
    // from what it read when it was made.
    m_pSettings->sync();
    liveId = m_pSettings->value(LiveIdKey).toString();
    status = m_pSettings->value(StatusKey).toInt();
    timestamp = m_pSettings->value(TimestampKey).toLongLong();
    return true;
}

QSettings::Status LiveStatusFileHelper::getStatus() const
{
    return m_pSettings->status();
}
