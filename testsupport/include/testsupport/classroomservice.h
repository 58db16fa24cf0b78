// The local classroom service as a test's peer: started as a child process, steered over its control port.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

// A request the HTTPS side logged ("https_request" event): its fields as (name, value) pairs in
// the order they were sent, and the names alone.
namespace testsupport {
QList<QPair<QString, QString>> fieldsOf(const QJsonObject &event);
QStringList keysOf(const QList<QPair<QString, QString>> &fields);
} // namespace testsupport

class ClassroomService
{
public:
    ClassroomService() = default;
    ~ClassroomService();
    ClassroomService(const ClassroomService &) = delete;
    ClassroomService &operator=(const ClassroomService &) = delete;

    // Starts the service on 127.0.0.1 with ports of its own choosing; false with a reason.
    // Further arguments go to the service as they are (for example "--rtc-app-id", "...").
    bool start(QString *error, const QStringList &extraArguments = {});
    void stop();

    quint16 messagePort() const { return m_messagePort; }
    // The control port, for a program of the test's that steers the service itself.
    quint16 controlPort() const { return m_control.peerPort(); }
    // The RTC room's signalling port and UDP relay port.
    quint16 rtcPort() const { return m_rtcPort; }
    quint16 rtcRelayPort() const { return m_rtcRelayPort; }
    // The HTTPS side's port, and the address of a path on it ("https://127.0.0.1:<port><path>").
    // The service's CA lands in the "ca" folder named by "--ca-dir" among the extra arguments.
    quint16 httpsPort() const { return m_httpsPort; }
    // The plain-HTTP ports of the service's HTTP-DNS servers, in their index order.
    QList<quint16> dnsPorts() const { return m_dnsPorts; }
    QString httpsUrl(const QString &path = QString(), const QString &host = QStringLiteral("127.0.0.1")) const;

    // One control request; the answer, or {"ok": false, "error": ...} when none came. The
    // Qt event loop keeps running while the answer is awaited, so queued signals of the
    // code under test are delivered meanwhile.
    QJsonObject call(const QString &cmd, QJsonObject args = {}, int timeoutMs = 20000);
    // The same with this thread's event loop held: what the code under test queued for this
    // thread (a received answer, say) waits until the caller lets the loop run again, while the
    // service and the code's other threads go on.
    QJsonObject callHoldingEvents(const QString &cmd, QJsonObject args = {}, int timeoutMs = 20000);

    // The sequence number the next event will get.
    int nextSeq();
    // The events from `since` on whose fields equal those of `where`.
    QJsonArray events(const QJsonObject &where, int since = 0);
    // Waits up to timeoutMs until `count` such events exist; returns what was found.
    QJsonArray waitEvents(const QJsonObject &where, int count, int since, int timeoutMs = 10000);

private:
    QProcess m_process;
    QTcpSocket m_control;
    quint16 m_messagePort = 0;
    quint16 m_rtcPort = 0;
    quint16 m_rtcRelayPort = 0;
    quint16 m_httpsPort = 0;
    QList<quint16> m_dnsPorts;
};
