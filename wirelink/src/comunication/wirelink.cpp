// The client core: the worker and its thread, the request envelope, the dispatch of answers and broadcasts.
#include <wirelink/wirelink.h>

#include "answerdispatch.h"
#include "clientinfo.h"
#include "framecodec.h"
#include "socketworker.h"
#include "webpagerequests.h"

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <corekit/corekit.h>
#include <corekit/digests.h>
#include <corekit/reportconstants.h>

#include <QCoreApplication>
#include <QThread>
#include <QUuid>

namespace {

// Key in a frame head's extended fields. getMessage hands an answer with a non-empty value here to
// the web pages instead of the processors, so a changed spelling would send their answers down the
// ordinary path.
const std::string kWindowIdKey = "window_id";

// Built once: the pretty name and the version do not change while the program runs.
const kodec::ClientInfo &clientInfo()
{
    // The lambda runs on the first call only, and C++ guards this initialization against
    // concurrent callers. Later calls return the same object, which _sendMessage copies into the
    // two join requests.
    static const kodec::ClientInfo info = [] {
        kodec::ClientInfo i;
        i.set_os_name(clientinfo::osName().toStdString());
        i.set_os_version(clientinfo::osVersion().toStdString());
        i.set_client_version(clientinfo::clientVersion().toStdString());
        return i;
    }();
    return info;
}

} // namespace

WireLink *WireLink::m_instance = nullptr;
// _sendMessage copies this into the head of each request as it stands, so it is 0 on the wire
// until it has been set.
quint32 WireLink::client_IP = 0;
QString WireLink::client_serverIp;
QString WireLink::teacherLoginServeIp;
QString WireLink::studentLoginServeIp;
QString WireLink::appGuid;

// Creates the client on the first call. The object then belongs to the calling thread, and the
// worker's queued answers are delivered there, so that thread needs a running event loop. Creation
// takes no lock: the first call must have returned before another thread calls.
WireLink *WireLink::getInstance()
{
    if (!m_instance)
        m_instance = new WireLink;
    return m_instance;
}

WireLink::WireLink()
    : m_pSocketWorker(new SocketWorker)
    , m_pWorkerThread(new QThread)
    , m_pDispatch(std::make_unique<AnswerDispatch>())
    , m_pProxyCodec(std::make_unique<FrameCodec>())
{
    // Qt can only carry an argument through a queued connection if its type is registered. Without
    // this, a queued signal with a kodec::MsgType would not be delivered.
    qRegisterMetaType<kodec::MsgType>();

    // The worker gets the flag's address, not its value, so a store in setLeaveRoom needs no
    // queued call to reach it. The flag must therefore outlive the worker thread, which the
    // destructor ensures by waiting.
    m_pSocketWorker->setLeavingFlag(&m_leaving);
    connect(m_pSocketWorker, &SocketWorker::kickByServer, this, &WireLink::kickByServer);
    connect(m_pSocketWorker, &SocketWorker::pongCmd, this, &WireLink::pongCmd);
    connect(m_pSocketWorker, &SocketWorker::connectionLostInRoom, this, &WireLink::connectionLostInRoom);

    // Slots invoked through queued connections run in the thread the receiver belongs to, so the
    // move is what takes the worker's work off this thread. An object with a parent cannot be
    // moved; the worker must stay without one.
    m_pSocketWorker->moveToThread(m_pWorkerThread);
    // Qt still handles deferred deletions when a thread finishes, so the worker is destroyed in
    // its own thread. From then on m_pSocketWorker points to nothing usable: no method that calls
    // it may run after the thread has stopped.
    connect(m_pWorkerThread, &QThread::finished, m_pSocketWorker, &QObject::deleteLater);

    // The package crosses as a bare pointer. The emitter must not touch it after the signal, and
    // one receiver alone may take it over.
    connect(this, &WireLink::sendMessage, m_pSocketWorker, &SocketWorker::sendMessage, Qt::QueuedConnection);
    // A web page's frame is checked here, on the GUI thread, before it is queued to the worker.
    connect(this, &WireLink::sigSocketProxyRequest, this, &WireLink::checkSocketProxyRequest);
    connect(this, &WireLink::sendCmd, m_pSocketWorker, &SocketWorker::sendCmd, Qt::QueuedConnection);
    connect(this, &WireLink::sendLaserPen, m_pSocketWorker, &SocketWorker::sendLaserPen, Qt::QueuedConnection);
    connect(this, &WireLink::startPing, m_pSocketWorker, &SocketWorker::startPing, Qt::QueuedConnection);
    // The slot getMessage takes ownership of the package it receives, and getFree does the same
    // with its own. Connecting a second slot that reads the pointer would leave it with a deleted
    // object.
    connect(m_pSocketWorker, &SocketWorker::getMessage, this, &WireLink::getMessage, Qt::QueuedConnection);
    connect(m_pSocketWorker, &SocketWorker::getFree, this, &WireLink::getFree, Qt::QueuedConnection);
    connect(m_pSocketWorker, &SocketWorker::reConnectedSuccess, this, &WireLink::reConnectedSuccess,
            Qt::QueuedConnection);

    // Started last, so the worker is moved and connected before its event loop handles the first
    // call.
    m_pWorkerThread->start(QThread::InheritPriority);
    // The singleton outlives the application object; its thread must not run on into the
    // process's exit, where the worker would meet Qt and the report writer half torn down.
    qAddPostRoutine(stopWorkerAtExit);
}

WireLink::~WireLink()
{
    if (m_pWorkerThread) {
        m_pWorkerThread->quit();
        // Blocks until the thread has ended, because the worker may use m_leaving up to that
        // moment and the members are destroyed after this body. If stopWorkerAtExit has already
        // stopped the thread, this returns at once.
        m_pWorkerThread->wait();
        m_pWorkerThread->deleteLater();
    }
    // Only the registered instance clears the pointer. stopWorkerAtExit then finds null and does
    // nothing, and a later getInstance would build a new client.
    if (m_instance == this)
        m_instance = nullptr;
}

void WireLink::stopWorkerAtExit()
{
    // A post routine receives no object, so it goes through m_instance, which is null if the
    // client was destroyed earlier. The client itself stays alive here; only its thread ends.
    if (m_instance && m_instance->m_pWorkerThread && m_instance->m_pWorkerThread->isRunning()) {
        m_instance->m_pWorkerThread->quit();
        m_instance->m_pWorkerThread->wait();
    }
}

// ---------------------------------------------------------------------------------------------
// Registration and the worker's settings

void WireLink::registerMsgResponseCall(const QVector<kodec::MsgType> &types, IMessageProcesser *processor)
{
    m_pDispatch->add(types, processor);
}

void WireLink::unregisterMsgResponseCall(IMessageProcesser *processor)
{
    m_pDispatch->remove(processor);
}

void WireLink::registerLaserResponseCall(ILaserProcesser *processor)
{
    // There is one place for a laser processor: a new registration replaces the former one, and
    // null switches delivery off, since getFree checks for it. The pointer is not owned, so null
    // must be set before the processor is destroyed.
    m_pLaserProcesser = processor;
}

// This and the other worker settings below are direct calls in the caller's thread, not queued
// ones. They are therefore not ordered with requests emitted earlier that the worker has yet to
// handle.
void WireLink::setIps(const QStringList &ips)
{
    m_pSocketWorker->setIps(ips);
}

QStringList WireLink::getIps() const
{
    return m_pSocketWorker->getIps();
}

void WireLink::setPort(int port)
{
    m_pSocketWorker->setPort(port);
}

int WireLink::getPort() const
{
    return m_pSocketWorker->getPort();
}

void WireLink::setCurrentIpIndex(int index)
{
    m_pSocketWorker->setCurrentIpIndex(index);
}

QString WireLink::getIp() const
{
    return m_pSocketWorker->getIp();
}

bool WireLink::isConnectWithLiveServer() const
{
    return m_pSocketWorker->isConnected();
}

void WireLink::setKickedByServer(bool kicked)
{
    m_pSocketWorker->setKicked(kicked);
}

void WireLink::setLeaveRoom(bool leaving)
{
    m_leaving.store(leaving);
}

bool WireLink::isLeaveRoom() const
{
    return m_leaving.load();
}

// ---------------------------------------------------------------------------------------------
// Sending

kodec::RequestMessage *WireLink::newRequest()
{
    // The caller owns the body until it passes it to _sendMessage. m_pJoinRoomInfo is dereferenced
    // unchecked, so it must point to an object even when no room is joined.
    auto *body = new kodec::RequestMessage;
    body->set_token(Mirrow::getInstance()->m_pJoinRoomInfo->token.toStdString());
    return body;
}

QString WireLink::_sendMessage(kodec::RequestMessage *body, kodec::MsgType type, const std::string &msgNo,
                               const std::string &fromUserId, const std::string &toUserId)
{
    // Ownership of the body is taken first. It may be null, in which case the package goes out
    // with a head and no logical frame.
    std::unique_ptr<kodec::RequestMessage> ownedBody(body);
    auto *package = new kodec::RequestPackage;
    kodec::CommunicationFrame *head = package->mutable_head_frame();
    head->set_msg_type(type);
    head->set_device_type(0);
    head->set_msg_from_user_id(fromUserId.empty() ? m_ownUserId.toStdString() : fromUserId);
    head->set_ip(client_IP);
    const QString number =
        msgNo.empty() ? QUuid::createUuid().toString(QUuid::WithBraces) : QString::fromStdString(msgNo);
    // The number is the caller's, or a new UUID in braces, 38 characters long. It is also
    // returned, so the caller knows the number that went out.
    head->set_msg_no(number.toStdString());
    head->set_msg_to_user_id(toUserId);
    head->set_version(1);
    if (type == kodec::JOIN_ROOM_REQ || type == kodec::RE_JOIN_REQ)
        *head->mutable_client_info() = clientInfo();

    // The body travels as serialized bytes inside the package, so it can be freed before the
    // package is queued. The partial form does not insist on required fields being set.
    if (ownedBody)
        package->set_logical_frame(ownedBody->SerializePartialAsString());
    ownedBody.reset();

    // The record keeps the sender as passed: an empty one is logged empty although the head
    // carries m_ownUserId.
    CoreKit::Instance()->logReport(
        {QStringLiteral("msgID"), QStringLiteral("msgType"), QStringLiteral("from_user_id"), QStringLiteral("to_user_id")},
        {number, int(type), QString::fromStdString(fromUserId), QString::fromStdString(toUserId)}, ReportCategory::Msg);
    emit sendMessage(package);
    return number;
}

QString WireLink::sendRequest(kodec::MsgType type, const std::function<void(kodec::RequestMessage &)> &fill,
                              const ReportFields &extra, const QString &name)
{
    return sendRequest(RequestVariant(), type, fill, extra, name);
}

QString WireLink::sendRequest(const RequestVariant &variant, kodec::MsgType type,
                              const std::function<void(kodec::RequestMessage &)> &fill, const ReportFields &extra,
                              const QString &name)
{
    // The empty string tells the caller that nothing was sent or recorded. The check holds only
    // for this moment; the connection can still drop before the worker handles the package.
    if (variant.onlyWhenConnected && !isConnectWithLiveServer())
        return QString();
    if (variant.ownReport) {
        QList<QVariant> values{name.isEmpty() ? QString::fromStdString(kodec::MsgType_Name(type)) : name, int(type)};
        if (extra.isEmpty()) {
            CoreKit::Instance()->logReport_MSG(values);
        } else {
            // Keys and values are parallel lists and must grow together. For
            // broadChatControl(true), one pair is added: "operation" at the end of the keys and 1
            // at the end of the values.
            QStringList keys{ReportKey::MsgName, ReportKey::MsgType};
            for (const auto &field : extra) {
                keys << field.first;
                values << field.second;
            }
            CoreKit::Instance()->logReport(keys, values, ReportCategory::Msg);
        }
    }
    kodec::RequestMessage *body = newRequest();
    // Called at once, before this method returns, so callers may capture their parameters by
    // reference. Without a filler, as in deleteNotification, the body holds only the token.
    if (fill)
        fill(*body);
    return _sendMessage(body, type, variant.msgNo);
}

// ---------------------------------------------------------------------------------------------
// Web pages' frames

QString WireLink::refuseProxyFrame(const QByteArray &frame, int *msgType)
{
    *msgType = 0;
    // Must come first: the header byte read next and the body size both rely on a complete header.
    if (frame.size() < FrameCodec::kHeaderSize)
        return QStringLiteral("frame too short");
    const quint8 header0 = quint8(frame.at(0));
    if (FrameCodec::kindOf(header0) != FrameCodec::KindPackage)
        return QStringLiteral("not a request package");
    const char *body = frame.constData() + FrameCodec::kHeaderSize;
    const int size = frame.size() - FrameCodec::kHeaderSize;
    QByteArray inflated;
    kodec::RequestPackage package;
    if (FrameCodec::isCompressed(header0)) {
        // The member must be the whole body: a reader that also takes a member behind it
        // would see another package than the one checked here.
        std::size_t consumed = 0;
        // For a body of 120 bytes whose member ends at byte 100, consumed is 100 and the frame is
        // refused, even though inflating it succeeded.
        if (m_pProxyCodec->decompress(body, std::size_t(size), &inflated, nullptr, &consumed)
                != FrameCodec::InflateResult::Ok
            || consumed != std::size_t(size))
            return QStringLiteral("body cannot be inflated");
        if (!package.ParseFromArray(inflated.constData(), inflated.size()))
            return QStringLiteral("not a request package");
    } else if (!package.ParseFromArray(body, size)) {
        return QStringLiteral("not a request package");
    }
    *msgType = package.head_frame().msg_type();
    if (!webpagerequests::isAllowed(*msgType))
        return QStringLiteral("message type not allowed for web pages");
    const std::string &sender = package.head_frame().msg_from_user_id();
    // An empty sender passes and stays empty, because the frame is forwarded unchanged; any other
    // must equal m_ownUserId.
    if (!sender.empty() && QString::fromStdString(sender) != m_ownUserId)
        return QStringLiteral("sender is not the signed-in user");
    if (m_pSocketWorker->isKicked())
        return QStringLiteral("kicked by the server");
    if (!m_pSocketWorker->isJoined())
        return QStringLiteral("room not joined");
    // Empty means accepted; any other text is the reason that checkSocketProxyRequest records.
    return QString();
}

void WireLink::checkSocketProxyRequest(QString strBase64)
{
    int type = 0;
    const QString refusal = refuseProxyFrame(corekit::fromBase64(strBase64), &type);
    if (!refusal.isEmpty()) {
        // The type is 0 here if the frame was refused before its package could be parsed.
        CoreKit::Instance()->logReport({ReportKey::Function, QStringLiteral("error"), ReportKey::MsgType},
                                       {QStringLiteral("WireLink::checkSocketProxyRequest"), refusal, type},
                                       ReportCategory::Flag);
        return;
    }
    // The frame goes out as the page built it; the worker holds it to the gate once more
    // when it writes it, in case the room was lost meanwhile.
    SocketWorker *worker = m_pSocketWorker;
    // The text is captured by value because this call has returned by the time the lambda runs.
    // With the worker as context, the lambda runs in its thread and is dropped if the worker is
    // destroyed first.
    QMetaObject::invokeMethod(worker, [worker, strBase64] { worker->onSocketProxyRequest(strBase64); },
                              Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Receiving

bool WireLink::ifDisposErroeCode(kodec::MsgType type) const
{
    // These answers reach the processors even with a non-zero result code; others stop in
    // getMessage after the error is recorded. A type added here needs processors that can handle a
    // failed answer.
    switch (type) {
    case kodec::JOIN_ROOM_RES:
    case kodec::RE_JOIN_RES:
    case kodec::REWARD_INDIVIDUAL_RES:
    case kodec::LOTTERY_RES:
    case kodec::SEND_SPECIAL_AWARD_RES:
    case kodec::GET_GROUP_COMPETITION_CONFIG_RES:
        return true;
    default:
        return false;
    }
}

void WireLink::getMessage(kodec::ResponsePackage *package, QByteArray frame)
{
    std::unique_ptr<kodec::ResponsePackage> owned(package);
    if (!owned)
        return;
    const kodec::CommunicationFrame &head = owned->head_frame();
    const kodec::MsgType type = head.msg_type();

    const auto windowId = head.extended_fields().find(kWindowIdKey);
    if (windowId != head.extended_fields().end() && !windowId->second.empty()) {
        // This precedes the result check, so a page also receives its failed answers. The frame is
        // passed on without its leading length field; base64 is plain ASCII, so Latin-1 conversion
        // loses nothing.
        emit sigSocketProxyResOrBoardcast(QString::fromStdString(windowId->second), type,
                                          QString::fromLatin1(frame.mid(FrameCodec::kLengthFieldSize).toBase64()));
        return;
    }

    const kodec::Result &result = owned->result_frame();
    if (result.code() != 0) {
        CoreKit::Instance()->logReport({ReportKey::Function, QStringLiteral("error_code"), QStringLiteral("error_msg")},
                                       {QStringLiteral("WireLink::getMessage"), qint64(result.code()),
                                        QString::fromStdString(result.msg())},
                                       ReportCategory::Flag);
        if (!ifDisposErroeCode(type))
            return;
    }

    // A sent reward's outcome is signalled before its answer is read, so that the program
    // knows it before the record reaches the processors.
    signalRewardOutcome(type, int(result.code()));
    // The second callback holds owned by reference, so both must run before getMessage returns and
    // frees the package.
    m_pDispatch->dispatch(*owned, {ReportKey::MsgName, ReportKey::MsgType},
                          [this, type](Context *record, const QStringList &keys, const QList<QVariant> &values) {
                              if (type == kodec::JOIN_ROOM_RES || type == kodec::RE_JOIN_RES) {
                                  // The cast gives null for a missing record or one of another
                                  // class, and the room data is then left alone while the report
                                  // is still written.
                                  if (const auto *room = dynamic_cast<const JoinRoomInfo *>(record))
                                      applyRoomAnswer(type, *room);
                              } else if (type == kodec::COURSEWARE_CONFIG_RES) {
                                  if (auto *config = dynamic_cast<getCoursewareInfo *>(record))
                                      putCoursewareHost(*config);
                              }
                              CoreKit::Instance()->logReport(keys, values, ReportCategory::Msg);
                          },
                          [this, &owned](answerchain::Family family, const QStringList &keys,
                                         const QList<QVariant> &values, const Context *record) {
                              if (family == answerchain::Interactive)
                                  afterInteractiveAnswer(*owned, keys, values, record);
                          });
}

void WireLink::getFree(kodec::Free *free)
{
    std::unique_ptr<kodec::Free> owned(free);
    // A position is two 32-bit numbers; a shorter payload carries none.
    if (!owned || owned->tp() != kodec::Free_Type_LASERPEN || owned->d().size() < 8)
        return;
    // The bytes 05 00 00 00 FB FF FF FF give the point (5, -5): the signed cast turns 0xFFFFFFFB
    // into -5. Bytes after the eighth are ignored.
    if (m_pLaserProcesser)
        m_pLaserProcesser->procLaserPen(QPoint(qint32(FrameCodec::readLittleEndian32(owned->d().data())),
                                               qint32(FrameCodec::readLittleEndian32(owned->d().data() + 4))));
}

void WireLink::onSockerError(QAbstractSocket::SocketError)
{
}
