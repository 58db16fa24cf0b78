// The QUIC relay's thread.
#include <pusher/workerthread.h>

#include <corekit/corekit.h>
#include <corekit/reportconstants.h>

#include <QCoreApplication>
#include <QLibrary>
#include <QMessageBox>

// Loads the relay library when the object is built and runs its entry function on the thread's own
// stack. The constructor looks the entry up once, and run() hands it both addresses and stays
// inside until the relay returns. The addresses therefore have to be set before the thread starts.
QString WorkerThread::defaultLibraryPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libQUIC.so");
}

WorkerThread::WorkerThread(QObject *parent, const QString &libraryPath)
    : QThread(parent)
{
    // Not unloaded when the object goes: a relay of an earlier thread may still run in it.
    QLibrary library(libraryPath);
    if (library.load()) {
        // A library without this symbol gives null and no message; run() then returns without
        // doing anything.
        m_relayEntry = reinterpret_cast<RelayEntry>(library.resolve("RunQUICProxy"));
        return;
    }
    CoreKit::Instance()->logMsg(QStringLiteral("pusher:WorkerThread %1").arg(library.errorString()),
                                QStringLiteral("pusher"));
    // Modal, so the constructor returns only once the box is closed, and the object has to be
    // built on the GUI thread.
    QMessageBox::information(nullptr, QString(), tr("get RunQUICProxy error."), QMessageBox::Ok);
}

WorkerThread::~WorkerThread() = default;

void WorkerThread::run()
{
    const QByteArray local = m_localAddress.toUtf8();
    const QByteArray remote = m_remoteAddress.toUtf8();
    if (!m_relayEntry)
        return;
    // The relay gets bare pointers with byte counts; the two local arrays keep them valid for as
    // long as it runs. The report below is sent only after it has ended.
    m_relayEntry(local.constData(), local.size(), remote.constData(), remote.size());
    CoreKit::Instance()->report(ReportCategory::Pusher, {{ReportKey::Function, QStringLiteral("WorkerThread::run")},
                                                         {QStringLiteral("locale_p"), m_localAddress},
                                                         {QStringLiteral("remote_p"), m_remoteAddress}});
}
