// The crash handler: signal handlers on an alternate stack, the dump writer, the helper's uploads.
#include <corekit/dealcrash.h>

#include <corekit/commonconstants.h>
#include <corekit/systemutils.h>

#include "crashspawn.h"

#include <dumper/crashrecord.h>

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Turns a fatal signal into a dump made by a separate process, then lets the process end by that
// same signal. In normal running, the setters store their values and publish a Plan, a finished
// set of paths and arguments as bytes. On a crash, onCrashSignal() lets one thread through to the
// DealCrash object, which fills a record, runs the dumper on it and may start the helper for
// uploads and a message. The handler only reads the published plan, so string building belongs in
// publishPlan(). Handlers are shared by the process, but the alternate stack has to be installed
// on each thread.
const QString kDumperName = QStringLiteral("dumper");
// When the limit passes, the dumper is killed, the crash counts as not dumped and the uploads are
// skipped.
constexpr int kDumpWriterLimitSeconds = 60;
// Serves both as the list of signals to handle and as the mask blocked while one is handled.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr size_t kAltStackSize = 128 * 1024;

// What the handler reaches without a guard or a lock.
QAtomicPointer<DealCrash> g_handlerTarget;
// Zero means that no thread has crashed; the first crashing thread stores its id, and it is not
// reset.
std::atomic<pid_t> g_crashingThread{0};
// Static, so the saved context takes no room on the alternate stack and nothing is allocated
// during a crash.
dumper::CrashRecord g_record;

static_assert(std::atomic<pid_t>::is_always_lock_free, "the handler needs a lock-free flag");

// The folder of the running executable, also after an update replaced its file.
QString runningProgramDirectory()
{
    char target[4096];
    // readlink() adds no ending zero, so the length is passed on to QByteArray below.
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0)
        return QString();
    QByteArray path(target, int(length));
    // Linux appends this text to the link once the file has been replaced or removed; it is 10
    // characters with the space. "/opt/app/client (deleted)" becomes "/opt/app/client", and the
    // folder is "/opt/app".
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return QFile::decodeName(path.left(path.lastIndexOf('/')));
}

void onCrashSignal(int signal, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    const pid_t self = crashspawn::threadId();
    pid_t expected = 0;
    // On failure the exchange puts the current holder into expected. If thread 501 crashes first,
    // 502 then finds 501 there and waits; 501 entering again matches itself, skips the handling
    // and goes straight to the default action.
    if (g_crashingThread.compare_exchange_strong(expected, self)) {
        ApplicationCrashHandler(signal, info, context);
    } else if (expected != self) {
        // Another thread is already handling a crash; the process ends with it.
        for (;;)
            ::pause();
    }
    // End by the same signal with its default action (a core, when core dumps are on): it is
    // blocked in here, so it is delivered on return.
    struct sigaction standard;
    std::memset(&standard, 0, sizeof standard);
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), self, signal);
    errno = savedErrno;
}

} // namespace

// Everything the handler needs, as bytes made in advance. Published whole, never changed after.
struct DealCrash::Plan
{
    // The handler passes these bytes to the new process as they are, since converting a QString
    // there would allocate memory that the crashed code may have locked.
    QByteArray dumperPath;
    QByteArray helperPath;
    // Each argument is one complete string with its fields already joined, handed to the helper as
    // its only argument.
    QByteArray dumpArgument;
    QByteArray logArgument;
    QByteArray tipArgument;
    bool upload = false;
    bool showTip = false;
};

DealCrash *DealCrash::instance()
{
    // A function-local static is guarded on first use, and that guard can block, so the handler
    // goes through g_handlerTarget instead of calling this.
    static DealCrash crash;
    return &crash;
}

DealCrash::DealCrash() : m_programDirectory(runningProgramDirectory())
{
    // The plan is published before the handler can find this object, so a crash during
    // construction meets either no target or a complete plan.
    publishPlan();
    g_handlerTarget.storeRelease(this);
}

DealCrash::~DealCrash()
{
    // The target is cleared before the plans are freed, so a crash that starts later finds no
    // object instead of freed memory.
    g_handlerTarget.storeRelease(nullptr);
    delete m_plan.fetchAndStoreOrdered(nullptr);
    qDeleteAll(m_retiredPlans);
}

void DealCrash::setUploadArgs(bool uploadEnabled, QString serviceAddress, int clientType, QString userId,
                              QString applicationDirectory)
{
    m_uploadEnabled = uploadEnabled;
    m_serviceAddress = std::move(serviceAddress);
    m_clientType = clientType;
    m_userId = std::move(userId);
    m_applicationDirectory = std::move(applicationDirectory);
    // A crash while the fields above are being assigned still uses the previous plan, with its old
    // values as a whole.
    publishPlan();
}

void DealCrash::setMessageBoxTipArg(bool showMessageBox, bool autoClose, const QString &messageText, QWidget *parent)
{
    m_showMessageBox = showMessageBox;
    m_autoClose = autoClose;
    m_messageText = messageText;
    m_pParent = parent;
    publishPlan();
}

void DealCrash::setTopParent(QWidget *parent)
{
    // No new plan is needed, because the parent widget is not part of one.
    m_pParent = parent;
}

void DealCrash::publishPlan()
{
    // Built completely before the exchange below makes it visible. Each call leaves one older plan
    // in m_retiredPlans until the destructor, so call the setters when values change, not
    // continually.
    auto *plan = new Plan;
    plan->dumperPath = QFile::encodeName(m_programDirectory + QLatin1Char('/') + kDumperName);
    plan->helperPath = QFile::encodeName(
        totalcommon::installedProgramPath(ProgramName::HelperExe, m_applicationDirectory, m_programDirectory));
    const QString clientType = QString::number(m_clientType);
    plan->dumpArgument = QStringList{ProcessProtocol::UploadDump, m_serviceAddress, clientType, m_userId,
                                     m_applicationDirectory}
                             .join(ProcessProtocol::FieldSeparator)
                             .toLocal8Bit();
    plan->logArgument = QStringList{ProcessProtocol::UploadLog, m_serviceAddress, clientType, m_userId,
                                    m_applicationDirectory, m_applicationDirectory + QStringLiteral("/log"),
                                    QStringLiteral("1")}
                            .join(ProcessProtocol::FieldSeparator)
                            .toLocal8Bit();
    plan->tipArgument = QStringList{CrashTip::Command, m_autoClose ? QStringLiteral("1") : QStringLiteral("0"),
                                    m_messageText}
                            .join(ProcessProtocol::FieldSeparator)
                            .toLocal8Bit();
    plan->upload = m_uploadEnabled;
    plan->showTip = m_showMessageBox;
    // A handler on another thread may be reading the old plan: it is kept, not freed.
    if (const Plan *old = m_plan.fetchAndStoreOrdered(plan))
        m_retiredPlans.append(old);
}

bool DealCrash::createAndUploadDumpFile(int signal, siginfo_t *info, void *context)
{
    // A trap makes no dump, upload or message; the signal's default action still follows in
    // onCrashSignal().
    if (signal == SIGTRAP)
        return false;
    // The acquire pairs with the exchange in publishPlan(), so the bytes behind the pointer are
    // seen complete.
    const Plan *plan = m_plan.loadAcquire();
    const bool dumped = exceptionHandler(signal, info, context) == 1;
    if (!plan)
        return dumped;
    // Uploads need a finished dump as well as the setting; the message further down depends on its
    // setting alone and is shown even when the dump failed.
    if (dumped && plan->upload) {
        for (const QByteArray *argument : {&plan->dumpArgument, &plan->logArgument}) {
            char *argv[] = {const_cast<char *>(plan->helperPath.constData()),
                            const_cast<char *>(argument->constData()), nullptr};
            // Returns once the helper runs or could not be started, so a slow upload does not hold
            // up the end of the process.
            crashspawn::startDetached(argv[0], argv);
        }
    }
    if (plan->showTip) {
        char *argv[] = {const_cast<char *>(plan->helperPath.constData()),
                        const_cast<char *>(plan->tipArgument.constData()), nullptr};
        crashspawn::startDetached(argv[0], argv);
    }
    return dumped;
}

int DealCrash::exceptionHandler(int signal, siginfo_t *info, void *context)
{
    // Without a plan there is no dumper path, so nothing is run and the result counts as no dump.
    const Plan *plan = m_plan.loadAcquire();
    if (!plan)
        return 0;
    dumper::CrashRecord &record = g_record;
    std::memcpy(record.magic, dumper::RecordMagic, sizeof record.magic);
    record.signal = signal;
    record.code = info ? info->si_code : 0;
    record.faultAddress = info ? std::uint64_t(reinterpret_cast<std::uintptr_t>(info->si_addr)) : 0;
    record.processId = ::getpid();
    record.threadId = crashspawn::threadId();
    record.hasContext = context ? 1 : 0;
    if (context)
        std::memcpy(&record.context, context, sizeof record.context);

    // 24 bytes are enough for each: a 64-bit decimal takes at most 20 characters with its sign, a
    // 64-bit address 18 with "0x", plus the ending zero.
    char processText[24];
    char threadText[24];
    char recordText[24];
    // The dumper gets the address of the record, not its contents. runAndWait() names the child as
    // a permitted tracer, so it can read this process's memory, which stays in place while the
    // handler waits.
    char *argv[] = {const_cast<char *>(plan->dumperPath.constData()),
                    crashspawn::decimal(record.processId, processText, sizeof processText),
                    crashspawn::decimal(record.threadId, threadText, sizeof threadText),
                    crashspawn::hexAddress(std::uint64_t(reinterpret_cast<std::uintptr_t>(&record)), recordText,
                                           sizeof recordText),
                    nullptr};
    const crashspawn::WaitResult result = crashspawn::runAndWait(argv[0], argv, kDumpWriterLimitSeconds);
    // Success means that the dumper started and ended by itself within the limit; its exit status
    // is not part of the result.
    return (result.started && result.ended) ? 1 : 0;
}

long ApplicationCrashHandler(int signal, siginfo_t *info, void *context)
{
    // The target is null before the object is made and after it is destroyed; a crash then goes on
    // to the default action without a dump.
    if (DealCrash *crash = g_handlerTarget.loadAcquire())
        crash->createAndUploadDumpFile(signal, info, context);
    return 1;
}

bool installApplicationCrashHandler()
{
    DealCrash::instance(); // made here, never first inside the handler
    bool ok = true;
    // The alternate stack is the calling thread's; each thread that installs gets its own.
    static thread_local bool stackReady = false;
    // The stack is set up once per thread, so a repeated call does not map another one after
    // success.
    if (!stackReady) {
        // The handler needs memory apart from the normal stack: after a stack overflow there is no
        // room left there to run it.
        void *memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED) {
            stack_t stack;
            std::memset(&stack, 0, sizeof stack);
            stack.ss_sp = memory;
            stack.ss_size = kAltStackSize;
            stackReady = ::sigaltstack(&stack, nullptr) == 0;
        }
        ok = stackReady;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onCrashSignal;
    // SA_SIGINFO selects the handler form with three parameters, and SA_ONSTACK makes it run on
    // the stack registered above.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // One crash at a time on a thread: the others wait until the handler is done.
    for (const int signal : kCrashSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kCrashSignals)
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

namespace totalcommon {

bool enableSystemGenerateDump(const QString &exeName)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_CORE, &limit) != 0)
        return false;
    if (limit.rlim_cur != limit.rlim_max) {
        // A process may raise its soft limit up to the hard one without privileges. A soft limit
        // of 0 under an unlimited hard limit becomes unlimited, while a hard limit of 0 keeps core
        // dumps off. The limit is read back because the raise may fail.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_CORE, &limit);
        ::getrlimit(RLIMIT_CORE, &limit);
    }
    QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    const bool hasPattern = pattern.open(QIODevice::ReadOnly) && !pattern.readLine().trimmed().isEmpty();
    // All three must hold: a limit above zero, a process marked dumpable with exactly 1, and a
    // core pattern that is not blank.
    const bool on = limit.rlim_cur != 0 && ::prctl(PR_GET_DUMPABLE) == 1 && hasPattern;
    qDebug().noquote() << exeName << (on ? "core dumps are on" : "core dumps are off");
    return on;
}

} // namespace totalcommon
