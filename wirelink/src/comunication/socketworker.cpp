// The socket worker: the client's one TCP connection to the message server, on a thread of its own.
#include "socketworker.h"

#include "wirenames.h"

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <corekit/corekit.h>
#include <corekit/digests.h>

#include <QDate>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString kCategory = QStringLiteral("SOCKET");
const QString kFunction = QStringLiteral("function");
const QString kNoGroup = QStringLiteral("65535");
// The pairs of the reports made at the rate of the wire, built once.
const ReportField kInProcData{kFunction, QStringLiteral("SocketWorker::procData")};
const ReportField kPongCmdType{QStringLiteral("cmd_type"), QStringLiteral("Cmd_Type_PONG")};

// A received package or pong is reported at the rate the wire brings them: the pairs are
// handed over as they stand, and the report writer builds the record on its own thread.
void report(std::initializer_list<ReportField> fields)
{
    CoreKit::Instance()->report(kCategory, fields);
}

QString stateName(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::UnconnectedState: return QStringLiteral("UnconnectedState");
    case QAbstractSocket::HostLookupState: return QStringLiteral("HostLookupState");
    case QAbstractSocket::ConnectingState: return QStringLiteral("ConnectingState");
    case QAbstractSocket::ConnectedState: return QStringLiteral("ConnectedState");
    case QAbstractSocket::BoundState: return QStringLiteral("BoundState");
    case QAbstractSocket::ListeningState: return QStringLiteral("ListeningState");
    case QAbstractSocket::ClosingState: return QStringLiteral("ClosingState");
    }
    return QString();
}

bool isJoinRequest(const kodec::RequestPackage &package)
{
    const int type = package.head_frame().msg_type();
    return type == kodec::JOIN_ROOM_REQ || type == kodec::RE_JOIN_REQ;
}

qint64 julianDayToday()
{
    return QDate::currentDate().toJulianDay();
}

} // namespace

SocketWorker::SocketWorker(QObject *parent)
    : QObject(parent)
    , m_pReconnectTimer(new QTimer(this))
{
    qRegisterMetaType<kodec::RequestPackage *>();
    qRegisterMetaType<kodec::ResponsePackage *>();
    qRegisterMetaType<kodec::Cmd *>();
    qRegisterMetaType<kodec::Free *>();
    qRegisterMetaType<QAbstractSocket::SocketError>();
    qRegisterMetaType<QAbstractSocket::SocketState>();

    m_pReconnectTimer->setInterval(kReconnectIntervalMs);
    connect(m_pReconnectTimer, &QTimer::timeout, this, &SocketWorker::reconnectTick);
    WireNames::msgTypeTableSize(); // fill the name table before the first report needs it
}

SocketWorker::~SocketWorker()
{
    // Deleting a connected socket closes it, and that closing is no loss to report or retry.
    if (m_pSocket) {
        m_pSocket->disconnect(this);
        delete m_pSocket;
    }
}

void SocketWorker::setIps(const QStringList &ips)
{
    QMutexLocker lock(&m_addressLock);
    m_ips = ips;
}

QStringList SocketWorker::getIps() const
{
    QMutexLocker lock(&m_addressLock);
    return m_ips;
}

void SocketWorker::setPort(int port)
{
    QMutexLocker lock(&m_addressLock);
    m_port = port;
}

int SocketWorker::getPort() const
{
    QMutexLocker lock(&m_addressLock);
    return m_port;
}

QString SocketWorker::getIp() const
{
    QMutexLocker lock(&m_addressLock);
    return m_currentIp;
}

void SocketWorker::setCurrentIpIndex(int index)
{
    QMutexLocker lock(&m_addressLock);
    m_ipIndex = index;
}

int SocketWorker::currentIpIndex() const
{
    QMutexLocker lock(&m_addressLock);
    return m_ipIndex;
}

bool SocketWorker::isConnected() const
{
    return m_connected.load();
}

void SocketWorker::setKicked(bool kicked)
{
    m_kicked.store(kicked);
}

bool SocketWorker::isKicked() const
{
    return m_kicked.load();
}

void SocketWorker::setJoined(bool joined)
{
    m_joined.store(joined);
}

bool SocketWorker::isJoined() const
{
    return m_joined.load();
}

void SocketWorker::setLeavingFlag(const std::atomic<bool> *leaving)
{
    m_leaving.store(leaving);
}

QByteArray SocketWorker::lastFrame() const
{
    QMutexLocker lock(&m_lastFrameLock);
    return m_lastFrame;
}

bool SocketWorker::isLeaving() const
{
    const std::atomic<bool> *leaving = m_leaving.load();
    return !leaving || leaving->load();
}

bool SocketWorker::isKickedOrLeaving() const
{
    return m_kicked.load() || isLeaving();
}

// ---------------------------------------------------------------------------------------------
// Connection life cycle

void SocketWorker::startSocket()
{
    QString address;
    quint16 port = 0;
    {
        QMutexLocker lock(&m_addressLock);
        if (m_ips.isEmpty())
            return;
        if (m_ipIndex < 0 || m_ipIndex >= m_ips.size())
            m_ipIndex = 0;
        m_currentIp = m_ips.at(m_ipIndex);
        address = m_currentIp;
        port = quint16(m_port);
    }
    m_reader.clear();
    m_framingError = false;
    report({{kFunction, QStringLiteral("SocketWorker::startSocket")}, {QStringLiteral("msn_server"), address},
            {QStringLiteral("port"), int(port)}});

    if (m_pSocket) {
        m_pSocket->disconnect(this);
        m_pSocket->deleteLater();
    }
    m_pSocket = new QTcpSocket;
    connect(m_pSocket, &QTcpSocket::connected, this, &SocketWorker::on_connected);
    connect(m_pSocket, &QTcpSocket::disconnected, this, &SocketWorker::on_disconnected);
    connect(m_pSocket, &QAbstractSocket::errorOccurred, this, &SocketWorker::on_error);
    connect(m_pSocket, &QAbstractSocket::stateChanged, this, &SocketWorker::on_stateChanged);
    connect(m_pSocket, &QIODevice::readyRead, this, &SocketWorker::on_readyRead);

    // The thread is blocked meanwhile: requests queued behind this attempt are judged by the
    // gate once it is over. The outcome arrives through the notifications above.
    QTcpSocket *socket = m_pSocket;
    socket->connectToHost(address, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    socket->waitForConnected(kConnectWaitMs);
}

void SocketWorker::sendMessage(kodec::RequestPackage *package)
{
    std::unique_ptr<kodec::RequestPackage> owned(package);
    if (!owned || m_kicked.load())
        return;
    const bool join = isJoinRequest(*owned);
    // A connection closing after a leave is as good as none: a join opens a new one.
    if (!m_pSocket || m_pSocket->state() == QAbstractSocket::UnconnectedState
        || m_pSocket->state() == QAbstractSocket::ClosingState) {
        if (join) {
            m_pendingJoin = std::move(owned);
            startSocket();
        }
        return;
    }
    if (m_pSocket->state() == QAbstractSocket::ConnectedState && (join || m_joined.load()))
        _sendMessage(owned.release());
}

void SocketWorker::on_connected()
{
    m_connected.store(true);
    m_pReconnectTimer->stop();
    if (m_pPingTimer && !m_pPingTimer->isActive())
        m_pPingTimer->start(kPingIntervalMs);
    report({{kFunction, QStringLiteral("SocketWorker::on_connected")}});

    if (m_pendingJoin)
        _sendMessage(m_pendingJoin.release());

    // The owner keeps its leaving flag set until the first join answer, so the first
    // connection is not announced; every later one is a reconnection.
    if (!isLeaving())
        emit reConnectedSuccess();
}

void SocketWorker::on_disconnected()
{
    m_joined.store(false);
    report({{kFunction, QStringLiteral("SocketWorker::on_disconnected")}});
    m_connected.store(false);
    if (m_pPingTimer)
        m_pPingTimer->stop();
    if (isKickedOrLeaving())
        return;
    emit connectionLostInRoom();
    m_pReconnectTimer->start(kReconnectIntervalMs);
    startSocket();
}

void SocketWorker::reconnectTick()
{
    if (!isKickedOrLeaving())
        startSocket();
}

void SocketWorker::on_error(QAbstractSocket::SocketError error)
{
    // A server that closed the connection is tried again at the same address; any other
    // failure moves on to the next one.
    if (error != QAbstractSocket::RemoteHostClosedError) {
        QMutexLocker lock(&m_addressLock);
        ++m_ipIndex;
    }
    const QString text = m_pSocket ? m_pSocket->errorString() : QString();
    report({{kFunction, QStringLiteral("SocketWorker::on_error")}, {QStringLiteral("socket_error"), text},
            {QStringLiteral("error_code"), int(error)}});
}

void SocketWorker::on_stateChanged(QAbstractSocket::SocketState state)
{
    report({{kFunction, QStringLiteral("SocketWorker::on_stateChanged")}, {QStringLiteral("state"), stateName(state)}});
}

void SocketWorker::startPing()
{
    if (!m_pPingTimer) {
        m_pPingTimer = new QTimer(this);
        connect(m_pPingTimer, &QTimer::timeout, this, &SocketWorker::sendPing);
    }
    m_pPingTimer->start(kPingIntervalMs);
}

void SocketWorker::setPingGroups(const QStringList &groups)
{
    m_pingGroups = groups;
}

void SocketWorker::sendPing()
{
    if (!m_joined.load())
        return;
    report({{kFunction, QStringLiteral("SocketWorker::sendPing")}});

    kodec::Cmd cmd;
    cmd.set_tp(kodec::Cmd_Type_PING);
    cmd.set_ct(julianDayToday());
    // The second group is the user's own; 65535 stands for none.
    QString group;
    if (m_pingGroups.size() >= 2 && m_pingGroups.at(1) != kNoGroup)
        group = m_pingGroups.at(1);
    kodec::Cmd_Ping ping;
    ping.set_groupid(group.toStdString());
    cmd.set_d(ping.SerializeAsString());
    writeFrame(FrameCodec::cmdFrame(cmd));
}

// ---------------------------------------------------------------------------------------------
// Writing

void SocketWorker::writeFrame(const QByteArray &frame)
{
    if (!m_pSocket || m_pSocket->state() != QAbstractSocket::ConnectedState || frame.isEmpty())
        return;
    m_pSocket->write(frame);
    m_pSocket->flush();
}

void SocketWorker::_sendMessage(kodec::RequestPackage *package)
{
    std::unique_ptr<kodec::RequestPackage> owned(package);
    report({{kFunction, QStringLiteral("SocketWorker::_sendMessage")},
            {QStringLiteral("msgType"), WireNames::msgTypeName(owned->head_frame().msg_type())}});
    QByteArray frame;
    if (!m_codec.packageFrame(*owned, &frame)) {
        // Nothing half-built goes out: the package is dropped.
        report({{kFunction, QStringLiteral("SocketWorker::do_compress")},
                {QStringLiteral("error"), QStringLiteral("probably too large to be processed by this ")}});
        return;
    }
    writeFrame(frame);
}

void SocketWorker::sendCmd(kodec::Cmd *cmd)
{
    std::unique_ptr<kodec::Cmd> owned(cmd);
    if (!owned || !m_joined.load())
        return;
    report({{kFunction, QStringLiteral("SocketWorker::sendCmd")},
            {QStringLiteral("cmd"), WireNames::cmdTypeName(owned->tp())}});
    writeFrame(FrameCodec::cmdFrame(*owned));
    if (owned->tp() == kodec::Cmd_Type_LEAVEROOM && m_pSocket) {
        // The server ends the connection on this command, but only once it has read it: a join
        // queued behind it would still go out here and die with the connection. This side ends
        // it now (after the command is written), so the next join opens a new one.
        m_joined.store(false);
        m_pSocket->disconnectFromHost();
    }
}

void SocketWorker::sendLaserPen(kodec::Free *free)
{
    std::unique_ptr<kodec::Free> owned(free);
    if (!owned || !m_joined.load())
        return;
    writeFrame(FrameCodec::freeFrame(*owned));
}

void SocketWorker::onSocketProxyRequest(QString strBase64)
{
    const QByteArray frame = corekit::fromBase64(strBase64);
    // Without its two header bytes it would be a length the server must take as a broken
    // stream; before any connection there is nowhere to send it; and a page's request is
    // held to the same gate as the client's own: joined, not kicked.
    QString refusal;
    if (frame.size() < FrameCodec::kHeaderSize)
        refusal = QStringLiteral("frame too short, dropped");
    else if (!m_pSocket || m_pSocket->state() != QAbstractSocket::ConnectedState)
        refusal = QStringLiteral("no connection, dropped");
    else if (m_kicked.load())
        refusal = QStringLiteral("kicked, dropped");
    else if (!m_joined.load())
        refusal = QStringLiteral("not joined, dropped");
    if (!refusal.isEmpty()) {
        report({{kFunction, QStringLiteral("SocketWorker::onSocketProxyRequest")}, {QStringLiteral("error"), refusal},
                {QStringLiteral("msgLength"), frame.size()}});
        return;
    }
    writeFrame(FrameCodec::withLength(frame));
}

// ---------------------------------------------------------------------------------------------
// Reading

void SocketWorker::on_readyRead()
{
    if (m_pSocket)
        receive(m_pSocket->readAll());
}

void SocketWorker::receive(const QByteArray &bytes)
{
    m_reader.append(bytes);
    procData();
    if (m_framingError) {
        // The stream cannot be resynchronised: drop the connection; the disconnection is
        // handled like any other loss.
        m_framingError = false;
        if (m_pSocket)
            m_pSocket->abort();
    }
}

void SocketWorker::procData()
{
    FrameReader::Frame frame;
    for (;;) {
        const FrameReader::Status status = m_reader.next(&frame);
        if (status == FrameReader::Status::NeedMore)
            return;
        if (status == FrameReader::Status::BadLength) {
            if (!m_framingError) {
                report({{kFunction, QStringLiteral("SocketWorker::procData")},
                        {QStringLiteral("error"), QStringLiteral("frame length out of range, connection dropped")},
                        {QStringLiteral("msgLength"), qint64(m_reader.badLength())}});
            }
            m_framingError = true;
            return;
        }

        FrameCodec::Decoded decoded = m_codec.decode(frame.header0, frame.body(), frame.bodySize());
        switch (decoded.status) {
        case FrameCodec::Decoded::Status::InflateFailed:
            switch (decoded.inflate) {
            case FrameCodec::InflateResult::TooLarge:
                report({{kFunction, QStringLiteral("SocketWorker::do_decompress")},
                        {QStringLiteral("error"), QStringLiteral("uncompress_size too large to be processed")}});
                break;
            case FrameCodec::InflateResult::InsufficientSpace:
                report({{kFunction, QStringLiteral("SocketWorker::do_decompress")},
                        {QStringLiteral("result"), QStringLiteral("LIBDEFLATE_INSUFFICIENT_SPACE")},
                        {QStringLiteral("msg"), decoded.inflateCode}});
                break;
            case FrameCodec::InflateResult::Failed:
                // Names the result that was expected, as the reports always have.
                report({{kFunction, QStringLiteral("SocketWorker::do_decompress")},
                        {QStringLiteral("result"), QStringLiteral("LIBDEFLATE_SUCCESS")},
                        {QStringLiteral("msg"), decoded.inflateCode}});
                break;
            case FrameCodec::InflateResult::TooShort:
            case FrameCodec::InflateResult::Ok:
                break;
            }
            report({{kFunction, QStringLiteral("SocketWorker::procData")},
                    {QStringLiteral("msgLength"), frame.bodySize()}});
            report({{kFunction, QStringLiteral("SocketWorker::procData")},
                    {QStringLiteral("result"), QStringLiteral("message not ready")}});
            break;
        case FrameCodec::Decoded::Status::Package: {
            report({kInProcData,
                    {QStringLiteral("receiveType"), WireNames::msgTypeName(decoded.package->head_frame().msg_type())}});
            // Swapped in, so that the frame before is released outside the lock; only this
            // thread writes m_lastFrame, so it reads it without the lock.
            QByteArray bytes = m_reader.bytesOf(frame);
            {
                QMutexLocker lock(&m_lastFrameLock);
                m_lastFrame.swap(bytes);
            }
            emit getMessage(decoded.package.release(), m_lastFrame);
            break;
        }
        case FrameCodec::Decoded::Status::Cmd:
            handleCmd(*decoded.cmd);
            break;
        case FrameCodec::Decoded::Status::Free:
            emit getFree(decoded.free.release());
            break;
        case FrameCodec::Decoded::Status::Skipped:
        case FrameCodec::Decoded::Status::ParseFailed:
            break;
        }
    }
}

void SocketWorker::handleCmd(const kodec::Cmd &cmd)
{
    switch (cmd.tp()) {
    case kodec::Cmd_Type_KICK: {
        report({{kFunction, QStringLiteral("SocketWorker::procData")},
                {QStringLiteral("cmd_type"), QStringLiteral("Cmd_Type_KICK")}});
        // Kicked even when the payload is unreadable: the server has said it.
        m_kicked.store(true);
        kodec::Cmd_Kick kick;
        if (kick.ParseFromString(cmd.d()))
            emit kickByServer(QString::fromStdString(kick.userid()), QString::fromStdString(kick.reason()));
        break;
    }
    case kodec::Cmd_Type_PONG: {
        report({kInProcData, kPongCmdType});
        kodec::Cmd_Pong pong;
        if (pong.ParseFromString(cmd.d()))
            emit pongCmd(uint(quint64(pong.usersize()) & 0xFFFFFFFFu));
        break;
    }
    default:
        break;
    }
}
