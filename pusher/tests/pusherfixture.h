// What the pusher's tests share: the test program's keys and home, the classroom service that
// receives the recording notices, the log lines of the shared application folder, and the built
// pusher run as a process of its own.
#pragma once

#include <testsupport/classroomservice.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

namespace pushertest {

// The application id and the signing key of this program (TAVORA_KEY_0 and 1, so the pushers it
// starts have them too), which the service checks notices with.
QString appId();
QString signKey();

// The service, started once for the program, its CA in the application folder's "ca" folder and
// its address as "/http/domain" of the ini file.
ClassroomService &service();
// The "record_notice" events from the sequence number on, once there are count (what there is
// after the time).
QJsonArray recordNotices(int since, int count, int timeoutMs = 20000);
// A notice's fields as (name, value) pairs, in the order they were sent.
QList<QPair<QString, QString>> noticeFields(const QJsonObject &notice);

// The lines of the application folder's log files that hold the text, in order.
QStringList logLines(const QString &text);

// Writes what the test program set in its ini file to the file, for a pusher to read.
void syncIni();

// The "PUSHER" and "castcore" records stored after the mark, in order, each as its function and
// its text ("main: the pusher is starting!", "pusher::OnStreamLogHandler: castcore: closed").
QStringList pusherSteps(qint64 mark);

// The built pusher, started with the arguments in the test's application folder (its ini file,
// its "log.db"), its home and its keys, from a programs' folder of the test program's own (a
// copy of it beside the built libraries, images and translations); ended at once when the object
// goes.
class PusherProcess
{
public:
    explicit PusherProcess(const QStringList &arguments);
    ~PusherProcess();
    PusherProcess(const PusherProcess &) = delete;
    PusherProcess &operator=(const PusherProcess &) = delete;

    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }
    // Whether it ended within the time; exitCode() then holds its code.
    bool waitForEnd(int timeoutMs);
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    // Milliseconds from its start to its end (as waitForEnd saw it), -1 before.
    qint64 ranMs() const { return m_ranMs; }
    QString output() const { return QString::fromLocal8Bit(m_output); }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
    bool m_started = false;
    qint64 m_ranMs = -1;
    QByteArray m_output;
};

// A program of the test's that runs until it is ended: the parent a pusher watches.
class StandInParent
{
public:
    StandInParent();
    ~StandInParent();
    qint64 pid() const { return m_process.processId(); }
    void end();

private:
    QProcess m_process;
};

} // namespace pushertest
