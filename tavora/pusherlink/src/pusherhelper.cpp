/*
 * Sends text commands to the pusher process over a local socket and passes its messages on as a
 * signal. The requests build a command from the class state and hand it to writeToPusher(), which
 * logs it, updates the push state and writes it when the link allows. A timer drives the
 * connection; the push and recording flags are kept even without one, so that replayState() can
 * repeat them once the socket connects. The delayed steps need a running event loop.
 */
#include <pusherlink/pusherhelper.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <mirrow/mirrow.h>

#include <wirelink/wirelink.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>
#include <QSettings>
#include <QTimer>

namespace {

const QString kServerName = QStringLiteral("pusher");
const QString kSeparator = QStringLiteral("<****>");
const QString kTerminator = QStringLiteral("<-->");
const QString kFlag = QStringLiteral("FLAG");
const int kConnectIntervalMs = 500;
const int kConnectWaitMs = 3000;
// The counter is raised before the attempt and compared with "greater than", so the 41st failure
// is the one that ends the trying.
const int kMaxConnectAttempts = 40;
const int kStartPushDelayMs = 700;
const int kReplayPushDelayMs = 800;

bool linkEnabled()
{
    // A missing key reads as 0, which means disabled.
    return CoreKit::Instance()->globalSettings()->value(QStringLiteral("/recoder/enable")).toInt() == 1;
}

// The name "MUTE_MICROPHON" with the field "1" gives MUTE_MICROPHON<****>1<-->; without fields,
// the terminator follows the name directly.
QString command(const QString &name, const QStringList &fields)
{
    QString text = name;
    for (const QString &field : fields)
        text += kSeparator + field;
    return text + kTerminator;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void logFlag(const QStringList &keys, const QList<QVariant> &values)
{
    CoreKit::Instance()->logReport(keys, values, kFlag);
}

// A text as a JSON string, quotes and escapes included: an address with a quote in it cannot end
// the string early.
QString jsonString(const QString &text)
{
    // The text goes in as the only element of an array, so Qt does the escaping; the first and
    // last bytes cut off below are the brackets. For abc, ["abc"] becomes "abc".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

PusherHelper *PusherHelper::getInstance()
{
    // Made on the first call and never destroyed: delayed sends reach it through here.
    static PusherHelper *instance = new PusherHelper;
    return instance;
}

PusherHelper::PusherHelper()
    : m_pConnectTimer(new QTimer(this))
{
    // Without the setting no socket is made, and the null m_pSocket marks the link as inert for
    // every later check.
    if (!linkEnabled())
        return;
    m_pSocket = new QLocalSocket(this);
    connect(m_pSocket, &QLocalSocket::readyRead, this, &PusherHelper::onReadyRead);
    connect(m_pConnectTimer, &QTimer::timeout, this, &PusherHelper::onConnectTimerTimeout);
    m_pConnectTimer->start(kConnectIntervalMs);
}

bool PusherHelper::isConnected() const
{
    return m_pSocket && m_pSocket->state() == QLocalSocket::ConnectedState;
}

void PusherHelper::writeToPusher(QString cmd)
{
    CoreKit::Instance()->logReport_CMD({QStringLiteral("PusherHelper::writeToPusher"), cmd});
    if (!linkEnabled())
        return;
    // The push state changes before the socket is looked at, so a START_PUSH asked for while
    // unconnected is remembered for the replay.
    if (cmd.startsWith(QLatin1String("START_PUSH"))) {
        if (m_pushing)
            return;
        m_pushing = true;
        // Kept with its terminator because the replay writes it raw, and _writeCMD() adds none.
        m_lastPushCmd = cmd.contains(kTerminator) ? cmd : cmd + kTerminator;
    } else if (cmd.startsWith(QLatin1String("STOP_PUSH"))) {
        m_pushing = false;
    }
    if (!m_pSocket)
        return;
    if (!cmd.contains(kTerminator))
        cmd += kTerminator;
    _writeCMD(cmd);
}

void PusherHelper::_writeCMD(QString cmd)
{
    if (!m_pSocket)
        return;
    // Not connected: the write fails and the command is lost, as with a pusher that went away.
    m_pSocket->write(cmd.toLocal8Bit());
    // Pushes the bytes out now instead of leaving them for the next turn of the event loop.
    m_pSocket->flush();
}

void PusherHelper::notifyPusherStartPushOrNot(bool start)
{
    if (!start) {
        writeToPusher(QStringLiteral("STOP_PUSH"));
        return;
    }
    // Sent at once, so the pusher has the login data before the START_PUSH that follows 700 ms
    // later.
    setLogInfo();
    // The class state is read when the push starts, not now.
    QTimer::singleShot(kStartPushDelayMs, [] {
        PusherHelper *link = PusherHelper::getInstance();
        const QString cmd = link->buildStartCommand(true);
        logFlag({QStringLiteral("function"), QStringLiteral("cmdArgv")},
                {QStringLiteral("PusherHelper::notifyPusherStartPushOrNot"), cmd});
        link->writeToPusher(cmd);
    });
}

void PusherHelper::notifyPusherRecordVideoOrNot(bool start)
{
    // Set before anything is sent, so a recording asked for without a connection is started by the
    // replay.
    m_localRecording = start;
    const QString cmd =
        start ? buildStartCommand(false) : command(QStringLiteral("STOP_LOCAL_RECORD_VIDEO"), {});
    logFlag({QStringLiteral("function"), QStringLiteral("cmdArgv")},
            {QStringLiteral("PusherHelper::notifyPusherRecordVideoOrNot"), cmd});
    writeToPusher(cmd);
}

void PusherHelper::notifyPusherMuteMicrophone(bool mute)
{
    writeToPusher(command(QStringLiteral("MUTE_MICROPHON"), {flag(mute)}));
}

void PusherHelper::notifyPusherSetValues(qint64 diffTimeMs)
{
    // The second placeholder has no quotes around it because jsonString() brings its own. The
    // address goes in last, so a percent sign in it is not taken for a placeholder.
    const QString json = QStringLiteral("{\"msg_type\":\"set_values\",\"data\":{\"diff_time_msc\":%1, \"http_server_ip\":%2}}")
                             .arg(diffTimeMs)
                             .arg(jsonString(WireLink::client_serverIp));
    // Kept whether or not the command gets through.
    m_lastSetValues = json.toUtf8();
    writeToPusher(command(QStringLiteral("PUSHER_RECEIVE_JSON_DATA"), {json}));
}

bool PusherHelper::setLogInfo()
{
    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    const QString cmd = command(QStringLiteral("SET_LOG_INFO"),
                                {QString::number(room->user_type), room->user_id,
                                 QString::number(int(DataSingleton::Instance()->getClassType())), room->live_id});
    logFlag({QStringLiteral("function"), QStringLiteral("cmdArgv")}, {QStringLiteral("PusherHelper::setLogInfo"), cmd});
    writeToPusher(cmd);
    return true;
}

// The fields go by position, so their order is part of the protocol. An open class with live id
// 20481, full recording and a 1280 x 720 area at 0,0 gives
// START_PUSH<****>20481<****>1<****>0<****>0<****>1280<****>720<****>1<****>0<-->. The first flag
// needs both an open class and full recording; the last depends on the mode alone.
QString PusherHelper::buildStartCommand(bool push) const
{
    const DataSingleton *data = DataSingleton::Instance();
    const bool openClass = data->getClassType() == GlobalEnum::ClassTypeOpen;
    const GlobalEnum::ClassRecordingMode mode = data->getClassRecordingMode();
    const QRect rect = data->getRectScreenRecording();
    return command(push ? QStringLiteral("START_PUSH") : QStringLiteral("START_LOCAL_RECORD_VIDEO"),
                   {Mirrow::getInstance()->m_pJoinRoomInfo->live_id, flag(openClass && mode == GlobalEnum::RecordingFull),
                    QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
                    QString::number(rect.height()), flag(openClass), flag(mode == GlobalEnum::RecordingGreenScreen)});
}

void PusherHelper::onReadyRead()
{
    const QString text = QString::fromLocal8Bit(m_pSocket->readAll());
    if (!text.contains(kTerminator)) {
        emit tavoraReceivePusherCmd(text);
        return;
    }
    // One read may hold several messages: "A<-->B<-->" emits A, then B, and the empty rest after
    // the last terminator is skipped.
    for (const QString &piece : text.split(kTerminator, Qt::SkipEmptyParts))
        emit tavoraReceivePusherCmd(piece);
}

void PusherHelper::onConnectTimerTimeout()
{
    if (isConnected()) {
        m_pConnectTimer->stop();
        return;
    }
    ++m_connectAttempts;
    // Drops what is left of the previous attempt, so that connectToServer() starts from an
    // unconnected socket.
    m_pSocket->abort();
    m_pSocket->connectToServer(kServerName, QIODevice::ReadWrite);
    // Blocks the calling thread, for up to 3 seconds an attempt.
    if (!m_pSocket->waitForConnected(kConnectWaitMs)) {
        logFlag({QStringLiteral("function"), QStringLiteral("errorcode"), QStringLiteral("result")},
                {QStringLiteral("PusherHelper::onConnectTimerTimeout"), int(m_pSocket->error()),
                 QStringLiteral("can't connect pusher")});
        if (m_connectAttempts > kMaxConnectAttempts) {
            m_pConnectTimer->stop();
            logFlag({QStringLiteral("function"), QStringLiteral("error")},
                    {QStringLiteral("PusherHelper::onConnectTimerTimeout"),
                     QStringLiteral("pusherhelper:tavora can't connect to pusher!")});
        }
        return;
    }
    logFlag({QStringLiteral("function"), QStringLiteral("result")},
            {QStringLiteral("PusherHelper::onConnectTimerTimeout"), QStringLiteral("connected pusher")});
    m_pConnectTimer->stop();
    replayState();
}

// Login data goes first, then the recording, and the push last after its delay. The recording
// command is built anew from the present class state, while the push repeats the remembered text.
void PusherHelper::replayState()
{
    setLogInfo();
    logFlag({QStringLiteral("function"), QStringLiteral("lastpushCmd"), QStringLiteral("pushing_state")},
            {QStringLiteral("PusherHelper::onConnectTimerTimeout"), m_lastPushCmd, m_pushing});
    // A missing "/recoder/use-local-record" reads as 0, and the recording is then not repeated.
    if (m_localRecording && CoreKit::Instance()->globalSettings()->value(QStringLiteral("/recoder/use-local-record")).toInt() != 0)
        notifyPusherRecordVideoOrNot(true);
    if (m_pushing) {
        // Raw: the remembered START_PUSH passes although pushing is already set.
        const QString push = m_lastPushCmd;
        QTimer::singleShot(kReplayPushDelayMs, this, [this, push] { _writeCMD(push); });
    }
}
