// Client of the log daemon's local server.
#include <corekit/cloghelper.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/totalcommon.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace {

// The timer's period, and so the delay before the first try as well.
constexpr int kReconnectPeriodMs = 1000;
constexpr int kConnectWaitMs = 3000;
const QString kModule = QStringLiteral("CLogHelper");

// Guards the creation of the client and every send.
QMutex g_mutex;
std::atomic<CLogHelper *> g_instance{nullptr};

void logLine(const QString &text)
{
    CoreKit::Instance()->logMsg(text, kModule);
}

} // namespace

// Creates the client once, even with several threads calling: the acquire load pairs with the
// release store, and the second look under the lock catches a thread that got there first. The
// timer and socket belong to the creating thread, whose event loop drives the reconnecting.
CLogHelper *CLogHelper::instance()
{
    CLogHelper *helper = g_instance.load(std::memory_order_acquire);
    if (!helper) {
        QMutexLocker lock(&g_mutex);
        helper = g_instance.load(std::memory_order_relaxed);
        if (!helper) {
            helper = new CLogHelper;
            g_instance.store(helper, std::memory_order_release);
        }
    }
    return helper;
}

// Runs with g_mutex held, which is not recursive, so nothing here may call instance or sendLog.
CLogHelper::CLogHelper()
{
    m_timer = new QTimer(this);
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::disconnected, this, &CLogHelper::onDisconnected);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &CLogHelper::socketerrorMsg);
    connect(m_timer, &QTimer::timeout, this, &CLogHelper::reconnect);
    m_timer->start(kReconnectPeriodMs);
}

// One tick of the timer. It is stopped only once a connection is accepted; after a failed or
// refused try it keeps running, and the next tick tries again.
void CLogHelper::reconnect()
{
    if (m_socket->state() == QLocalSocket::ConnectedState) {
        m_timer->stop();
        return;
    }
    if (m_socket->state() != QLocalSocket::UnconnectedState)
        m_socket->abort(); // a try still pending from the last tick
    m_socket->connectToServer(ProgramName::WatchkeeperServer, QIODevice::ReadWrite);
    // Blocks this thread for up to the wait.
    if (!m_socket->waitForConnected(kConnectWaitMs))
        return;
    if (!peerIsSameUser()) {
        logLine(QStringLiteral("CLogHelper::reconnect ---the server \"%1\" runs as another user, not used --")
                    .arg(ProgramName::WatchkeeperServer));
        const QSignalBlocker quiet(m_socket); // a refused peer is no lost connection
        m_socket->abort();
        return;
    }
    m_timer->stop();
}

// Asks the kernel for the user of the process at the other end. When that can't be found out the
// answer is false, and reconnect drops the connection.
bool CLogHelper::peerIsSameUser()
{
    ucred peer{};
    socklen_t length = sizeof(peer);
    const int fd = int(m_socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.uid == ::geteuid();
}

// Doesn't restart the timer; the next sendLog does that.
void CLogHelper::onDisconnected()
{
    logLine(QStringLiteral("the local socket which for reporting logs in ") + totalcommon::executableName()
            + QStringLiteral(" was disconnected!"));
    m_socket->close();
}

void CLogHelper::sendLog(QString text)
{
    QMutexLocker lock(&g_mutex);
    const QLocalSocket::LocalSocketState state = m_socket->state();
    // A running timer is left alone: starting it again would restart its period, and frequent
    // texts could put off the tick for ever. The text that finds the connection lost is dropped,
    // and later ones go out once reconnect succeeds.
    if (state == QLocalSocket::UnconnectedState && !m_timer->isActive())
        m_timer->start(kReconnectPeriodMs);
    if (state != QLocalSocket::ConnectedState)
        return; // not kept for later
    m_socket->write(text.toLocal8Bit());
    // Hands the bytes to the system now instead of waiting for the event loop.
    m_socket->flush();
}

// Only logs; trying again is left to the timer, so an absent server gives a line for each failed
// try.
void CLogHelper::socketerrorMsg(QLocalSocket::LocalSocketError error)
{
    switch (error) {
    case QLocalSocket::ConnectionRefusedError:
        logLine(QStringLiteral("CLogHelper::socketerrorMsg ---ConnectionRefusedError --"));
        break;
    case QLocalSocket::PeerClosedError:
        logLine(QStringLiteral("CLogHelper::socketerrorMsg ---PeerClosedError --"));
        break;
    case QLocalSocket::ServerNotFoundError:
        logLine(QStringLiteral("CLogHelper::socketerrorMsg ---ServerNotFoundError --"));
        break;
    default:
        logLine(QStringLiteral("CLogHelper::socketerrorMsg ---msg:%1 --").arg(m_socket->errorString()));
        break;
    }
}
