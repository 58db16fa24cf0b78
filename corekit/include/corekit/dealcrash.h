// Crash handling: the dump writer and the helper's uploads started from the crash signal handler.
#pragma once

#include <corekit/corekit_global.h>

#include <QAtomicPointer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <signal.h>

class QWidget;

// The first field of the helper program's argument that asks it to show the crash message:
// "showCrashTip", then "1" or "0" (close by itself after 3000 ms), then the text, joined by
// "<****>". A crashing process shows no dialog itself.
namespace CrashTip {
inline const QString Command = QStringLiteral("showCrashTip");
} // namespace CrashTip

// On a crash signal, the handler starts the dump writer "dumper" beside the running program
// with the process id, the thread id and the address of the crash record (signal, fault address,
// machine state) in the crashing process, and waits for it at most 60 s. Then, when uploads are
// enabled, it starts "helper" (totalcommon::installedProgramPath) twice, detached: "uploadDump<****>S<****>
// T<****>U<****>D" and "uploadLog<****>S<****>T<****>U<****>D<****>D/log<****>1". When asked, it
// then starts the helper with the crash message. Every text is prepared by the setters, so the
// handler only makes async-signal-safe calls.
class COREKIT_EXPORT DealCrash : public QObject
{
    Q_OBJECT

public:
    // Created on first use (thread-safe), destroyed at process exit.
    static DealCrash *instance();

    void setUploadArgs(bool uploadEnabled, QString serviceAddress, int clientType, QString userId,
                       QString applicationDirectory);
    void setMessageBoxTipArg(bool showMessageBox, bool autoClose, const QString &messageText, QWidget *parent);
    // Kept for the callers; the message is shown by another process, which has no parent window.
    void setTopParent(QWidget *parent);

    // The crash sequence; called from the signal handler. SIGTRAP (a breakpoint) does nothing
    // and gives false. Otherwise true when the dump writer was started and ended in time.
    bool createAndUploadDumpFile(int signal, siginfo_t *info, void *context);

private:
    struct Plan;

    DealCrash();
    ~DealCrash() override;

    // 1 when the dump writer was started and ended in time, else 0.
    int exceptionHandler(int signal, siginfo_t *info, void *context);
    void publishPlan();

    bool m_uploadEnabled = false;
    QString m_applicationDirectory;
    QString m_serviceAddress;
    int m_clientType = 0;
    QString m_userId;
    bool m_showMessageBox = false;
    bool m_autoClose = false;
    QString m_messageText;
    QPointer<QWidget> m_pParent;

    QString m_programDirectory; // of the running executable, where "dumper" lies
    QAtomicPointer<const Plan> m_plan;
    QVector<const Plan *> m_retiredPlans; // a handler on another thread may still read one
};

// The handler of a crash signal: the crash sequence of DealCrash, then 1. Installed by
// installApplicationCrashHandler; after it the process ends by the same signal.
COREKIT_EXPORT long ApplicationCrashHandler(int signal, siginfo_t *info, void *context);

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP, running on an
// alternate stack of the calling thread (a stack overflow there is still handled). False when
// a handler could not be installed.
COREKIT_EXPORT bool installApplicationCrashHandler();

namespace totalcommon {
// Raises the core-dump limit of the process to its hard limit; true when the kernel writes a
// core for this process on a crash (limit above 0, process dumpable, a core pattern set).
COREKIT_EXPORT bool enableSystemGenerateDump(const QString &exeName);
} // namespace totalcommon
