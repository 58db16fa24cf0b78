// The local classroom service as a test's peer: started as a child process, steered over its control port.
#include <testsupport/classroomservice.h>
#include <testsupport/waituntil.h>

#include "serverports.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QProcessEnvironment>

// Talks to the service over one control connection: each command is a JSON object on a line of its
// own, and each answer is a line read back. start() and attach() both end in takePorts(), which
// has to succeed before a command can be sent. call() keeps the event loop running while it waits,
// callHoldingEvents() does not. Answers are matched to commands by order alone, so one command
// must be answered before the next is sent, also from slots that run during a wait.
ClassroomService::~ClassroomService()
{
    stop();
}

bool ClassroomService::start(QString *error, const QStringList &extraArguments)
{
    m_process.setProgram(QStringLiteral(TAVORA_CLASSROOM_SERVICE));
    // Port 0 leaves the choice of a free port open, which is why the real numbers have to be read
    // back. With --stdin-quits, stop() can end the service by closing its standard input.
    m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--control-port"),
                                       QStringLiteral("0"), QStringLiteral("--schema-dir"),
                                       QStringLiteral(TAVORA_CLASSROOM_SCHEMA_DIR), QStringLiteral("--stdin-quits")} +
                           extraArguments);
    // Its first line comes once every side listens; on a busy machine the interpreter's start
    // and the throwaway CA's key can take a good while.
    const QJsonObject ports = testsupport::startAndReadPorts(m_process, QStringLiteral("the service"), 60000, error);
    if (ports.isEmpty())
        return false;
    return takePorts(ports, error);
}

// For a service that something else has started: m_process never runs here, so stop() only drops
// the control connection and sends no quit.
bool ClassroomService::attach(const QJsonObject &ports, QString *error)
{
    return takePorts(ports, error);
}

bool ClassroomService::takePorts(const QJsonObject &ports, QString *error)
{
    m_messagePort = quint16(ports.value(QStringLiteral("message_port")).toInt());
    const quint16 controlPort = quint16(ports.value(QStringLiteral("control_port")).toInt());
    m_rtcPort = quint16(ports.value(QStringLiteral("rtc_port")).toInt());
    m_rtcRelayPort = quint16(ports.value(QStringLiteral("rtc_relay_port")).toInt());
    m_httpsPort = quint16(ports.value(QStringLiteral("https_port")).toInt());
    // Cleared so that a second start does not add to the ports of the first.
    m_dnsPorts.clear();
    for (const QJsonValue &port : ports.value(QStringLiteral("dns_ports")).toArray())
        m_dnsPorts.append(quint16(port.toInt()));
    // A missing key reads as 0. Only these two ports are required; the others may stay 0, or the
    // DNS list empty.
    if (m_messagePort == 0 || controlPort == 0) {
        *error = QStringLiteral("the service's first line holds no ports");
        return false;
    }
    m_control.connectToHost(QStringLiteral("127.0.0.1"), controlPort);
    if (!m_control.waitForConnected(10000)) {
        *error = QStringLiteral("no control connection: ") + m_control.errorString();
        return false;
    }
    return true;
}

// Asks in three steps, each harsher: the quit command, the closed standard input, then kill, with
// up to 5 seconds for each. Both states are checked first, so the destructor can follow an
// explicit stop() and finds nothing left to do.
void ClassroomService::stop()
{
    if (m_control.state() == QAbstractSocket::ConnectedState) {
        if (m_process.state() != QProcess::NotRunning)
            call(QStringLiteral("quit"), {}, 5000);
        m_control.disconnectFromHost();
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

QJsonObject ClassroomService::call(const QString &cmd, QJsonObject args, int timeoutMs)
{
    args.insert(QStringLiteral("cmd"), cmd);
    m_control.write(QJsonDocument(args).toJson(QJsonDocument::Compact) + '\n');
    m_control.flush();
    // A lost connection ends the wait too, so a service that has died fails the call at once and
    // not after the whole timeout.
    testsupport::waitUntil(
        [&] { return m_control.canReadLine() || m_control.state() != QAbstractSocket::ConnectedState; }, timeoutMs);
    // The wait may have ended by timeout or disconnection; a line that came in before the
    // connection closed still counts as the answer.
    if (!m_control.canReadLine())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no answer to ") + cmd}};
    return QJsonDocument::fromJson(m_control.readLine()).object();
}

namespace testsupport {

QList<QPair<QString, QString>> fieldsOf(const QJsonObject &event)
{
    // A list of pairs, not a map, keeps the order of the fields and any repeated names.
    QList<QPair<QString, QString>> out;
    for (const QJsonValue &pair : event.value(QStringLiteral("fields")).toArray())
        out.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return out;
}

QStringList keysOf(const QList<QPair<QString, QString>> &fields)
{
    QStringList keys;
    for (const auto &field : fields)
        keys.append(field.first);
    return keys;
}

} // namespace testsupport

QString ClassroomService::httpsUrl(const QString &path, const QString &host) const
{
    return QStringLiteral("https://%1:%2%3").arg(host).arg(m_httpsPort).arg(path);
}

// Uses the socket's blocking waits in place of an event loop, so timers and queued signals of this
// thread stay held until the answer is in.
QJsonObject ClassroomService::callHoldingEvents(const QString &cmd, QJsonObject args, int timeoutMs)
{
    args.insert(QStringLiteral("cmd"), cmd);
    m_control.write(QJsonDocument(args).toJson(QJsonDocument::Compact) + '\n');
    m_control.waitForBytesWritten(timeoutMs);
    QDeadlineTimer deadline(timeoutMs);
    // The remaining time can reach 0 between the check and the wait, so at least 1 ms is asked
    // for.
    while (!m_control.canReadLine() && m_control.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
        m_control.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    if (!m_control.canReadLine())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no answer to ") + cmd}};
    return QJsonDocument::fromJson(m_control.readLine()).object();
}

// Sends the command anew at each check. On timeout the last list is returned even if it is too
// short, so the caller has to check its size.
QJsonArray ClassroomService::waitForList(const QString &cmd, const QString &key, int count, int timeoutMs)
{
    QJsonArray list;
    testsupport::waitUntil(
        [&] {
            list = call(cmd).value(key).toArray();
            return list.size() >= count;
        },
        timeoutMs);
    return list;
}

// Taken before an action, the number can be passed as `since` to events() or waitEvents(). Without
// an answer it is 0.
int ClassroomService::nextSeq()
{
    return call(QStringLiteral("status")).value(QStringLiteral("next_seq")).toInt();
}

QJsonArray ClassroomService::events(const QJsonObject &where, int since)
{
    return call(QStringLiteral("events"), {{QStringLiteral("where"), where}, {QStringLiteral("since"), since}})
        .value(QStringLiteral("events"))
        .toArray();
}

QJsonArray ClassroomService::waitEvents(const QJsonObject &where, int count, int since, int timeoutMs)
{
    // The service does the waiting. The local limit is 10 seconds longer, so that its own timeout
    // answer comes first: 5000 ms there means 15000 ms here.
    return call(QStringLiteral("wait"),
                {{QStringLiteral("where"), where},
                 {QStringLiteral("count"), count},
                 {QStringLiteral("since"), since},
                 {QStringLiteral("timeout_ms"), timeoutMs}},
                timeoutMs + 10000)
        .value(QStringLiteral("events"))
        .toArray();
}
