// A small owner of the socket worker for the tests: its thread, its leaving flag and the join-answer handling.
#include "testowner.h"

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <QDate>

namespace testrequests {

// Returns a raw pointer that the caller owns until it hands the package on, as send() does by
// emitting it. The body goes in as ready-made bytes, so a test can also pass bytes that are no
// valid message.
kodec::RequestPackage *package(int msgType, const std::string &msgNo, const std::string &body)
{
    auto *p = new kodec::RequestPackage;
    p->mutable_head_frame()->set_msg_type(kodec::MsgType(msgType));
    p->mutable_head_frame()->set_msg_no(msgNo);
    p->mutable_head_frame()->set_version(1);
    p->set_logical_frame(body);
    return p;
}

} // namespace testrequests

// The worker is created without a parent, since Qt refuses to move an object that has one to
// another thread. Flag, connections and move are all done before the thread starts, so the worker
// handles nothing half wired.
TestOwner::TestOwner()
    : m_pWorker(new SocketWorker)
{
    // The worker gets the address of this object's atomic, not a copy, so both threads see one
    // flag. It must stay valid for as long as the worker runs, which the destructor's wait
    // ensures.
    m_pWorker->setLeavingFlag(&leaving);
    connect(m_pWorker, &SocketWorker::kickByServer, this, &TestOwner::kickByServer);
    connect(m_pWorker, &SocketWorker::pongCmd, this, &TestOwner::pongCmd);
    connect(m_pWorker, &SocketWorker::connectionLostInRoom, this, &TestOwner::connectionLostInRoom);
    m_pWorker->moveToThread(&m_thread);
    // deleteLater on the finished signal destroys the worker in its own thread once the event loop
    // has ended, so no delete is needed here.
    connect(&m_thread, &QThread::finished, m_pWorker, &QObject::deleteLater);

    // Queued, so an emit returns at once and the slot runs in the worker's thread. Only the
    // pointer is put in the queue, not the package behind it.
    connect(this, &TestOwner::sendMessage, m_pWorker, &SocketWorker::sendMessage, Qt::QueuedConnection);
    connect(this, &TestOwner::sigSocketProxyRequest, m_pWorker, &SocketWorker::onSocketProxyRequest,
            Qt::QueuedConnection);
    connect(this, &TestOwner::sendCmd, m_pWorker, &SocketWorker::sendCmd, Qt::QueuedConnection);
    connect(this, &TestOwner::sendLaserPen, m_pWorker, &SocketWorker::sendLaserPen, Qt::QueuedConnection);
    connect(this, &TestOwner::startPing, m_pWorker, &SocketWorker::startPing, Qt::QueuedConnection);
    connect(this, &TestOwner::setPingGroups, m_pWorker, &SocketWorker::setPingGroups, Qt::QueuedConnection);
    connect(m_pWorker, &SocketWorker::getMessage, this, &TestOwner::getMessage, Qt::QueuedConnection);
    connect(m_pWorker, &SocketWorker::getFree, this, &TestOwner::getFree, Qt::QueuedConnection);
    connect(m_pWorker, &SocketWorker::reConnectedSuccess, this, &TestOwner::reConnectedSuccess,
            Qt::QueuedConnection);
    m_thread.start(QThread::InheritPriority);
}

TestOwner::~TestOwner()
{
    // quit() ends the event loop and wait() blocks until the thread is done. Without the wait,
    // m_thread would be destroyed while running, which Qt treats as fatal, and the worker could
    // still read the leaving flag.
    m_thread.quit();
    m_thread.wait();
}

void TestOwner::send(int msgType, const QString &msgNo, const std::string &body)
{
    emit sendMessage(testrequests::package(msgType, msgNo.toStdString(), body));
}

void TestOwner::join(const QString &msgNo, const QString &userId)
{
    kodec::RequestMessage body;
    auto *join = body.mutable_join_room();
    join->set_user_id(userId.toStdString());
    join->set_nickname("Teacher One");
    // The service's first lesson: the room the process's own client joins too.
    join->set_live_id("live-20481");
    join->set_user_type(3);
    send(kodec::JOIN_ROOM_REQ, msgNo, body.SerializeAsString());
}

void TestOwner::rejoin(const QString &msgNo)
{
    kodec::RequestMessage body;
    body.set_token("token");
    // The call is made for its side effect: mutable_ marks the member as present, so an empty
    // re-join is still serialized into the body.
    body.mutable_re_join();
    send(kodec::RE_JOIN_REQ, msgNo, body.SerializeAsString());
}

void TestOwner::chat(const QString &msgNo, const QString &text)
{
    kodec::RequestMessage body;
    body.set_token("token");
    body.mutable_chat()->set_content(text.toStdString());
    send(kodec::CHAT_REQ, msgNo, body.SerializeAsString());
}

void TestOwner::leaveRoom()
{
    // Stored before the command is emitted, so the worker already sees the flag when it handles
    // LEAVEROOM. It stays true until a join-room answer clears it.
    leaving.store(true);
    auto *cmd = new kodec::Cmd;
    cmd->set_tp(kodec::Cmd_Type_LEAVEROOM);
    // The day as a Julian day number: 1 January 2000 is 2451545, and each day adds one.
    cmd->set_ct(QDate::currentDate().toJulianDay());
    emit sendCmd(cmd);
}

void TestOwner::laserPen(qint32 x, qint32 y)
{
    auto *free = new kodec::Free;
    free->set_tp(kodec::Free_Type_LASERPEN);
    free->set_ct(QDate::currentDate().toJulianDay());
    char d[8];
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, x in bytes 0 to 3 and y in 4 to 7. The cast to unsigned makes the
        // shift well defined for negatives: x = -2 gives FE FF FF FF, y = 300 gives 2C 01 00 00.
        d[i] = char((quint32(x) >> (8 * i)) & 0xFF);
        d[4 + i] = char((quint32(y) >> (8 * i)) & 0xFF);
    }
    // The length is passed because the bytes may hold zeros, at which a plain C string would end.
    free->set_d(d, sizeof d);
    emit sendLaserPen(free);
}

void TestOwner::proxyFrame(const QByteArray &frameWithoutLength)
{
    emit sigSocketProxyRequest(QString::fromLatin1(frameWithoutLength.toBase64()));
}

void TestOwner::sync()
{
    // The empty call queues behind earlier emits and blocks until it has run. Called from the
    // worker's own thread it would deadlock. Answers the worker emits meanwhile still wait for
    // this thread's event loop.
    QMetaObject::invokeMethod(m_pWorker, [] {}, Qt::BlockingQueuedConnection);
}

void TestOwner::getMessage(kodec::ResponsePackage *package, QByteArray frame)
{
    Received r;
    r.msgType = package->head_frame().msg_type();
    r.code = package->result_frame().code();
    r.serialized = package->SerializeAsString();
    r.frame = frame;
    if (r.msgType == kodec::JOIN_ROOM_RES) {
        // Called directly, so the joined flag is set before startPing is queued. A refused join
        // skips this but still starts the ping and clears the leaving flag.
        if (r.code == 0)
            m_pWorker->setJoined(true);
        emit startPing();
        leaving.store(false);
    } else if (r.msgType == kodec::RE_JOIN_RES && r.code == 0) {
        m_pWorker->setJoined(true);
    }
    // Ownership of the package ended up here, so it is deleted once everything needed has been
    // copied. The entry is appended before the signal, so a slot on packageReceived finds it last
    // in received.
    delete package;
    received.append(r);
    emit packageReceived(r.msgType, r.code);
}

void TestOwner::getFree(kodec::Free *free)
{
    frees.append(QByteArray::fromStdString(free->d()));
    delete free;
    emit freeReceived();
}
