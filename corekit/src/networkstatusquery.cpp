// UDP echo probe of one server: bursts of numbered packets, loss and delay reported per burst.
#include <corekit/networkstatusquery.h>

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>
#include <corekit/totalcommon.h>
#include <corekit/udprequest.h>

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QUuid>

std::atomic<double> NetworkStatusQuery::s_lastLossRate{0.0};
std::atomic<qint64> NetworkStatusQuery::s_lastRestartMs{0};

namespace {

constexpr double kRestartLossRate = 0.6;
constexpr qint64 kRestartSpacingMs = 6000;
constexpr unsigned long kPacketSpacingMs = 5;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

NetworkStatusQuery::NetworkStatusQuery(QString host, int port)
    : m_mutex(new QMutex)
    , m_host(std::move(host))
    , m_port(port)
{
}

NetworkStatusQuery::~NetworkStatusQuery()
{
    m_destroying = true;
    if (m_thread) {
        m_thread->disconnect(this);
        m_thread->quit();
        m_thread->wait(); // the worker releases its timer and endpoint on its way out
        delete m_thread;
    }
    delete m_delays;
    delete m_mutex;
}

void NetworkStatusQuery::startQuery(int interval, int packetCount)
{
    {
        QMutexLocker lock(m_mutex);
        if (m_host.isEmpty())
            return;
        m_interval = interval;
        m_packetCount = packetCount;
        m_running = true;
    }
    restartWorker();
}

void NetworkStatusQuery::restartWorker()
{
    if (!m_thread) {
        newObjsAboutThread();
        return;
    }
    m_thread->quit();
    // On the worker itself (the high-loss restart) waiting would never end; its end
    // reaches onThreadFinished on the owner's thread, which builds the new worker.
    if (QThread::currentThread() != m_thread)
        m_thread->wait();
}

void NetworkStatusQuery::stopQuery()
{
    QMutexLocker lock(m_mutex);
    m_running = false;
    // The timer belongs to the worker and can only be stopped there.
    if (QTimer *timer = m_timer)
        QMetaObject::invokeMethod(timer, [timer] { timer->stop(); }, Qt::QueuedConnection);
}

void NetworkStatusQuery::updateServerInfo(QString host, int port)
{
    QMutexLocker lock(m_mutex);
    m_host = host;
    m_port = port;
    if (UdpRequest *endpoint = m_udpRequest) {
        QMetaObject::invokeMethod(endpoint, [endpoint, host, port] { endpoint->updateServerInfo(host, port); },
                                  Qt::QueuedConnection);
    }
}

void NetworkStatusQuery::newObjsAboutThread()
{
    if (m_thread) {
        m_thread->disconnect(this);
        m_thread->deleteLater();
        m_thread = nullptr;
    }

    auto *thread = new QThread;
    connect(thread, &QThread::finished, this, &NetworkStatusQuery::onThreadFinished);
    // Runs on the worker as it ends, where its timer and socket may still be touched.
    connect(thread, &QThread::finished, thread, [this] { releaseWorkerObjects(); }, Qt::DirectConnection);

    QMutexLocker lock(m_mutex);
    if (!m_udpRequest) {
        m_udpRequest = new UdpRequest(m_host, m_port);
        connect(m_udpRequest, &UdpRequest::recevieData, this, &NetworkStatusQuery::onReceiveData);
    }
    if (!m_timer) {
        m_timer = new QTimer;
        connect(m_timer, &QTimer::timeout, this, &NetworkStatusQuery::onTimerShot, Qt::DirectConnection);
    }
    if (m_running)
        m_timer->start(m_interval);
    m_timer->moveToThread(thread);
    m_udpRequest->moveToThread(thread);
    m_thread = thread;
    lock.unlock();
    thread->start(QThread::InheritPriority);
}

void NetworkStatusQuery::releaseWorkerObjects()
{
    QMutexLocker lock(m_mutex);
    delete m_timer;
    m_timer = nullptr;
    if (m_udpRequest) {
        m_udpRequest->disconnect();
        delete m_udpRequest;
        m_udpRequest = nullptr;
    }
}

void NetworkStatusQuery::onThreadFinished()
{
    if (m_destroying || !m_thread)
        return;
    m_thread->wait(); // finished comes just before the worker's very end
    newObjsAboutThread();
}

void NetworkStatusQuery::onTimerShot()
{
    bool report = false;
    double loss = 0.0;
    qint64 delay = -1;
    bool restart = false;
    {
        QMutexLocker lock(m_mutex);
        if (!m_running)
            return;
        if (m_delays) {
            if (m_packetCount == 0)
                return;
            // Answers are counted once each; after a restart with a smaller count the
            // kept answers could still outnumber the packets.
            loss = qMax(0.0, double(m_packetCount - m_delays->size()) / m_packetCount);
            if (!m_delays->isEmpty()) {
                qint64 sum = 0;
                qint64 counted = 0;
                for (const qint64 d : qAsConst(*m_delays)) {
                    if (d >= 0) {
                        sum += d;
                        ++counted;
                    }
                }
                delay = counted > 0 ? sum / counted : 0;
            }
            s_lastLossRate = loss;
            report = true;
        }

        const qint64 now = nowMs();
        if (s_lastLossRate > kRestartLossRate && now - s_lastRestartMs > kRestartSpacingMs) {
            s_lastRestartMs = now;
            restart = true;
            delete m_delays;
            m_delays = nullptr;
            // The burst just reported is done with; its late echoes must not pass for the
            // first answer after the restart.
            m_sendTimes.clear();
        } else {
            if (m_delays)
                m_delays->clear();
            m_sendTimes.clear();
        }
    }

    if (report) {
        emit reportNetworkLostRate(loss);
        emit reportNetworkDelay(delay);
    }
    if (restart) {
        m_timer->stop();
        restartWorker();
        return;
    }
    sendPackageDatas();
}

void NetworkStatusQuery::sendPackageDatas()
{
    const QString burstId = QUuid::createUuid().toString(); // "{8-4-4-4-12}", lower case
    int count = 0;
    {
        QMutexLocker lock(m_mutex);
        m_burstId = burstId;
        count = m_packetCount;
    }
    for (int i = 0; i < count; ++i) {
        QThread::msleep(kPacketSpacingMs);
        const QString text = burstId + QString::number(i);
        {
            QMutexLocker lock(m_mutex);
            if (!m_running)
                return;
            m_sendTimes.insert(text, nowMs());
        }
        m_udpRequest->sendData(text);
    }
}

void NetworkStatusQuery::onReceiveData(QString data)
{
    bool firstAnswer = false;
    {
        QMutexLocker lock(m_mutex);
        const auto it = m_sendTimes.find(data);
        if (it == m_sendTimes.end())
            return; // an earlier burst's echo, a second echo, or a stray datagram
        const qint64 delay = nowMs() - it.value();
        m_sendTimes.erase(it);
        if (!m_delays) {
            m_delays = new QList<qint64>;
            firstAnswer = true;
        }
        m_delays->append(delay);
    }
    if (firstAnswer) {
        CoreKit::Instance()->logReport(
            {ReportKey::Function, ReportKey::ExecutableName, QStringLiteral("result")},
            {QStringLiteral("NetworkStatusQuery::onReceiveData"), totalcommon::executableName(),
             QStringLiteral("corekit--lose rate udp receive data")},
            ReportCategory::Flag);
    }
}
