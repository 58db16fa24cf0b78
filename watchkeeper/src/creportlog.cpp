// The log daemon's cycle, its post and the watch of the main program.
#include <watchkeeper/creportlog.h>
#include <watchkeeper/reportform.h>

#include <corekit/commonconstants.h>
#include <corekit/computersign.h>
#include <corekit/corekit.h>
#include <corekit/httpsrequest.h>
#include <corekit/logdbmanager.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTimer>

#include <atomic>

namespace {

const QString kReportPath = QStringLiteral("/i/frontend/log/report");
const QString kConnectionName = QStringLiteral("kxDeamon_logdb");
const QString kPostTag = QStringLiteral("logs");
constexpr int kPostTimeoutMs = 5000;

// The client information is the same on every post of a run.
const QString &clientInformation()
{
    static const QString info =
        reportform::clientInfo(totalcommon::getUniqueSignForComputer(), totalcommon::getProductVersion());
    return info;
}

} // namespace

CReportLog *CReportLog::instance()
{
    static std::atomic<CReportLog *> instance{nullptr};
    static QMutex creation;
    CReportLog *made = instance.load(std::memory_order_acquire);
    if (!made) {
        QMutexLocker lock(&creation);
        made = instance.load(std::memory_order_relaxed);
        if (!made) {
            made = new CReportLog;
            instance.store(made, std::memory_order_release);
        }
    }
    return made;
}

CReportLog::CReportLog() : CReportLog(Periods())
{
}

CReportLog::CReportLog(const Periods &periods)
    : m_pMutex(new QMutex)
    , m_pSendingTimer(new QTimer(this))
    , m_pRequest(new HTTPSRequest)
    , m_pQuitTimer(new QTimer(this))
    , m_pWatchTimer(new QTimer(this))
    , m_pLogDb(logDBManager::createReader(kConnectionName))
    , m_programsFolder(QCoreApplication::applicationDirPath())
{
    // The ini file itself, not the shared accessor: the daemon reads one key once.
    const QSettings ini(totalcommon::applicationFolder() + QLatin1Char('/') + FileName::Ini, QSettings::IniFormat);
    m_reportUrl = ini.value(QStringLiteral("/logreport/domain")).toString() + kReportPath;

    connect(m_pRequest, &HTTPSRequest::postRequestFinished, this, &CReportLog::onSendingRequestResponse);
    connect(m_pSendingTimer, &QTimer::timeout, this, &CReportLog::onSendingTimerFunc);
    m_pSendingTimer->start(periods.sendingMs);
    m_records.clear();
    m_pQuitTimer->setSingleShot(true);
    m_pQuitTimer->setInterval(periods.quitMs);
    connect(m_pQuitTimer, &QTimer::timeout, this, &CReportLog::onQuitApp);
    connect(m_pWatchTimer, &QTimer::timeout, this, &CReportLog::onWatchTimerFunc);
    m_pWatchTimer->start(periods.watchMs);
}

CReportLog::~CReportLog()
{
    delete m_pRequest; // aborts a post under way
    delete m_pLogDb;
    delete m_pMutex;
}

void CReportLog::onSendingTimerFunc()
{
    QMutexLocker lock(m_pMutex);
    // The rows' own texts: the post carries them as they were stored.
    m_pLogDb->queryLogTexts(m_records);
    // Deletes only the rows just read: a row stored since the read waits for the next cycle.
    m_pLogDb->clearLogData();
    if (m_records.isEmpty())
        return;
    const QString body = reportform::formBody(m_records, QDateTime::currentMSecsSinceEpoch(), clientInformation(),
                                              reportform::localIpv4());
    m_pRequest->requestLogByPost(m_reportUrl, body, kPostTag, kPostTimeoutMs);
    m_records.clear();
}

void CReportLog::onSendingRequestResponse(QVariant tag, QPair<int, int> status, QString reply)
{
    Q_UNUSED(tag)
    Q_UNUSED(reply)
    QMutexLocker lock(m_pMutex);
    if (status.first != 0)
        qDebug() << "************CLogReport Error! *************";
}

void CReportLog::onWatchTimerFunc()
{
    if (totalcommon::isProcessRunningIn(ProgramName::MainExe, m_programsFolder))
        return;
    m_pWatchTimer->stop();
    m_pQuitTimer->start();
}

void CReportLog::onQuitApp()
{
    CoreKit::Instance()->logMsg(QStringLiteral("CReportLog----kxDeamon exit"), QStringLiteral("watchkeeper"));
    m_pQuitTimer->stop();
    QCoreApplication::exit(0);
}
