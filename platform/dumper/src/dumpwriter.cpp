// The dump of a crashed process: a core written by gdb, or a text with signal, registers,
// threads, the crashing thread's stack and the memory map, read from /proc.
#include "dumpwriter.h"

#include <dumper/crashrecord.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Leaves one dump file for a crashed process. write() first has gdb attach and write a core; if
// that gives no usable file, writeText() puts together a readable report from /proc and from the
// CrashRecord in the process's memory. Both work under a hidden name that is changed to the final
// one at the end, so the final name does not show a half-written dump. The process must still
// exist meanwhile, as its memory, threads and map are read live. The record supplies the stack
// pointer, so without it the stack section stays empty.
constexpr int kCoreLimitMs = 45000; // the crash handler gives up after 60 s
// Gives at most 128 rows of 16 bytes in the text dump.
constexpr qint64 kStackBytes = 2048;

QString signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return QStringLiteral("SIGSEGV");
    case SIGBUS: return QStringLiteral("SIGBUS");
    case SIGILL: return QStringLiteral("SIGILL");
    case SIGFPE: return QStringLiteral("SIGFPE");
    case SIGABRT: return QStringLiteral("SIGABRT");
    case SIGTRAP: return QStringLiteral("SIGTRAP");
    default: return QStringLiteral("signal %1").arg(signal);
    }
}

// Padded to 16 digits so that columns line up: 0x1f prints as 0x000000000000001f.
QString hex(quint64 value)
{
    return QStringLiteral("0x%1").arg(value, 16, 16, QLatin1Char('0'));
}

QByteArray readProcFile(const QString &path)
{
    // A file that cannot be opened, such as that of a thread that has just ended, reads as empty.
    QFile file(path);
    // Files of /proc report no size: read until the end.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The registers of the machine state, by name, and the stack pointer.
QStringList registerLines(const ucontext_t &context, quint64 *stackPointer)
{
    QStringList lines;
#if defined(__x86_64__)
    // The order is that of glibc's gregs array, so that index i names register i; it must not be
    // rearranged.
    static const char *const names[] = {"r8",  "r9",  "r10", "r11", "r12", "r13",    "r14",    "r15",
                                        "rdi", "rsi", "rbp", "rbx", "rdx", "rax",    "rcx",    "rsp",
                                        "rip", "efl", "csgsfs", "err", "trapno", "oldmask", "cr2"};
    for (int i = 0; i < NGREG && i < int(sizeof names / sizeof names[0]); ++i)
        lines << QStringLiteral("  %1 %2").arg(QString::fromLatin1(names[i]), -8).arg(hex(quint64(context.uc_mcontext.gregs[i])));
    *stackPointer = quint64(context.uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i)
        lines << QStringLiteral("  x%1 %2").arg(i, -7).arg(hex(context.uc_mcontext.regs[i]));
    lines << QStringLiteral("  sp       %1").arg(hex(context.uc_mcontext.sp));
    lines << QStringLiteral("  pc       %1").arg(hex(context.uc_mcontext.pc));
    lines << QStringLiteral("  pstate   %1").arg(hex(context.uc_mcontext.pstate));
    *stackPointer = context.uc_mcontext.sp;
#else
    // A stack pointer of 0 makes readMemory() return nothing.
    Q_UNUSED(context)
    lines << QStringLiteral("  (not decoded on this architecture)");
    *stackPointer = 0;
#endif
    return lines;
}

} // namespace

DumpWriter::DumpWriter(qint64 processId, qint64 threadId, quint64 recordAddress, QString crashFolder)
    : m_processId(processId), m_threadId(threadId), m_recordAddress(recordAddress),
      m_crashFolder(std::move(crashFolder))
{
}

QString DumpWriter::programName() const
{
    // The result becomes part of a file name, so it is cut to its last component and cleaned
    // below.
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(m_processId));
    if (target.isEmpty()) {
        // The link's text, when the file it names is gone.
        char buffer[4096];
        const QByteArray link = QStringLiteral("/proc/%1/exe").arg(m_processId).toLocal8Bit();
        // readlink() adds no terminating zero; the returned length marks the end.
        const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer - 1);
        if (length > 0)
            target = QFile::decodeName(QByteArray(buffer, int(length)));
    }
    // Linux appends this to the link when the program's file has been deleted, for instance by an
    // update while it ran.
    target.remove(QStringLiteral(" (deleted)"));
    QString name = QFileInfo(target).fileName();
    // "my app" becomes "my_app". This also removes any "%", which dumpFileName() relies on when it
    // fills in the process id after the name.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("process") : name;
}

QString DumpWriter::dumpFileName() const
{
    return QStringLiteral("%1_%2_%3.dmp")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")), programName())
        .arg(m_processId);
}

QString DumpWriter::write()
{
    if (!QDir().mkpath(m_crashFolder))
        return QString();
    // Fixed before the work starts, so both attempts share the name and its time is that of the
    // start of the dump.
    const QString final = m_crashFolder + QLatin1Char('/') + dumpFileName();
    // Hidden names while writing: the helper and the clean-up only look at "*.dmp".
    const QString core = m_crashFolder + QStringLiteral("/.dump-%1.core").arg(m_processId);
    const QString text = m_crashFolder + QStringLiteral("/.dump-%1.txt").arg(m_processId);
    for (const QString &temporary : {core, text}) {
        // An earlier process with the same id may have left a file here.
        QFile::remove(temporary);
        const bool written = temporary == core ? writeCore(temporary) : writeText(temporary);
        // Both names are in one folder, so the rename moves no data. Qt does not replace an
        // existing file; the attempt then counts as failed.
        if (written && QFile::rename(temporary, final))
            return final;
        QFile::remove(temporary);
    }
    return QString();
}

bool DumpWriter::writeCore(const QString &path)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return false;
    QProcess process;
    // gdb reads the core's name up to a blank: it gets a plain name in the crash folder.
    process.setWorkingDirectory(m_crashFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // No start-up files are read, and --readnever skips the symbols, which a core does not need
    // and which take time to load.
    process.start(gdb, {QStringLiteral("-nx"), QStringLiteral("--batch"), QStringLiteral("--readnever"),
                        QStringLiteral("-ex"), QStringLiteral("set pagination off"),
                        QStringLiteral("-ex"), QStringLiteral("attach %1").arg(m_processId),
                        QStringLiteral("-ex"), QStringLiteral("gcore %1").arg(QFileInfo(path).fileName()),
                        QStringLiteral("-ex"), QStringLiteral("detach"),
                        QStringLiteral("-ex"), QStringLiteral("quit")});
    if (!process.waitForStarted())
        return false;
    // 45 s here and up to 5 s for a killed gdb to end leave part of the handler's 60 s for the
    // text dump.
    const bool finished = process.waitForFinished(kCoreLimitMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
        // A tracer that dies leaves its tracee stopped: let the crashed thread go on.
        ::kill(pid_t(m_processId), SIGCONT);
        return false;
    }
    const QFileInfo info(path);
    // The file decides, not the exit code: a gdb that was not allowed to attach also ends
    // normally, but leaves no core.
    return process.exitStatus() == QProcess::NormalExit && info.exists() && info.size() > 0;
}

// Reads the other process's memory, where the file offset is the address. The result is empty on
// failure and may be shorter than asked when the readable range ends early, so callers check its
// size.
QByteArray DumpWriter::readMemory(quint64 address, qint64 size) const
{
    if (address == 0 || size <= 0)
        return QByteArray();
    const QByteArray path = QStringLiteral("/proc/%1/mem").arg(m_processId).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes(int(size), Qt::Uninitialized);
    const ssize_t got = ::pread(fd, bytes.data(), size_t(size), off_t(address));
    ::close(fd);
    if (got <= 0)
        return QByteArray();
    bytes.resize(int(got));
    return bytes;
}

bool DumpWriter::writeText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "TAVORA CRASH DUMP (text)\n";
    out << "program: " << programName() << "\n";
    out << "process: " << m_processId << "\n";
    out << "thread: " << m_threadId << "\n";
    out << "time: " << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << "\n";

    dumper::CrashRecord record;
    const QByteArray bytes = readMemory(m_recordAddress, qint64(sizeof record));
    quint64 stackPointer = 0;
    // Only a complete record is used. The crash handler must be built with the same CrashRecord
    // layout, as the bytes are copied over as they are.
    if (bytes.size() == int(sizeof record)) {
        std::memcpy(&record, bytes.constData(), sizeof record);
    } else {
        // A zeroed record fails the check of the magic below.
        std::memset(&record, 0, sizeof record);
    }
    // The process id is compared as well, so that the record has to belong to the process being
    // dumped.
    const bool valid = std::memcmp(record.magic, dumper::RecordMagic, sizeof record.magic) == 0
                       && record.processId == m_processId;
    if (valid) {
        out << "signal: " << record.signal << " (" << signalName(record.signal) << ") code " << record.code << "\n";
        out << "fault address: " << hex(record.faultAddress) << "\n";
        out << "registers:\n";
        // Without a saved context stackPointer stays 0.
        if (record.hasContext) {
            for (const QString &line : registerLines(record.context, &stackPointer))
                out << line << "\n";
        } else {
            out << "  (none)\n";
        }
    } else {
        out << "signal: unknown (no crash record at " << hex(m_recordAddress) << ")\n";
    }

    out << "threads:\n";
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_processId));
    // One folder per thread, sorted as text, so 1000 comes before 999.
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = QString::fromUtf8(readProcFile(tasks.filePath(task) + QStringLiteral("/comm"))).trimmed();
        const QString syscall = QString::fromUtf8(readProcFile(tasks.filePath(task) + QStringLiteral("/syscall"))).trimmed();
        out << "  " << task << (task.toLongLong() == m_threadId ? " (crashed) " : " ") << name << " syscall: " << syscall
            << "\n";
    }

    const QByteArray stack = readMemory(stackPointer, kStackBytes);
    // The size printed is what could be read, which is less than 2048 near the top of the stack.
    out << "stack from " << hex(stackPointer) << " (" << stack.size() << " bytes):\n";
    for (int offset = 0; offset < stack.size(); offset += 16)
        out << "  " << hex(stackPointer + quint64(offset)) << "  " << stack.mid(offset, 16).toHex(' ') << "\n";

    out << "memory map:\n";
    out << QString::fromUtf8(readProcFile(QStringLiteral("/proc/%1/maps").arg(m_processId)));
    // Moves the stream's text into the file first, so that a full disk shows up in the check below
    // and write() discards the partial dump.
    out.flush();
    return file.error() == QFileDevice::NoError && file.flush();
}
