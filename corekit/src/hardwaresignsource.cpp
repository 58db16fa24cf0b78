// The computer sign's parts from CPUID, udev and sysfs.
#include "hardwaresignsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

// Reads values that identify the machine: register words from CPUID and the serial number of a
// fixed disk. diskSerial() walks the block folder and asks serialOf() about each candidate until
// one answer is not blank. A file that cannot be opened reads as empty, so a missing source simply
// leads on to the next. Finding nothing gives an empty string, not an error.
constexpr int kMaxDisks = 7;

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(4096);
}

QString leadingBlanksRemoved(QString text)
{
    // Trailing blanks stay part of the serial; the callers use trimmed() only to test whether any
    // text is there.
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

// The printable serial of a unit serial number page: a 4-byte header, then the page's bytes.
QString serialFromVpdPage(const QByteArray &page)
{
    // Byte 1 is the page code, and 0x80 marks the unit serial number page.
    if (page.size() < 4 || quint8(page.at(1)) != 0x80)
        return QString();
    // The length is big-endian: bytes 00 14 mean 20 characters. mid() stops at the end of the data
    // if the page is shorter than it claims.
    const int length = (quint8(page.at(2)) << 8) | quint8(page.at(3));
    return QString::fromLatin1(page.mid(4, length)).remove(QChar(QChar::Null));
}

} // namespace

HardwareSignSource::HardwareSignSource(QString sysRoot, QString udevRoot)
    : m_sysRoot(std::move(sysRoot)), m_udevRoot(std::move(udevRoot))
{
}

QString HardwareSignSource::processorPart()
{
    QString part;
#if defined(__i386__) || defined(__x86_64__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // A zero register adds nothing; others add eight uppercase digits, so 0x6F0 becomes
    // "000006F0".
    const auto append = [&part](unsigned int value) {
        if (value != 0)
            part += QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
    };
    // __get_cpuid() returns 0 for a leaf the processor does not support, which then adds no text.
    // The register order is part of the result: swapping it would change the sign.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        append(edx);
        append(eax);
    }
    eax = ebx = ecx = edx = 0;
    if (__get_cpuid(3, &eax, &ebx, &ecx, &edx)) {
        append(edx);
        append(ecx);
    }
#endif
    return part;
}

QString HardwareSignSource::serialOf(const QString &disk) const
{
    const QString block = m_sysRoot + QStringLiteral("/block/") + disk;
    // The file holds major:minor, such as "8:0", which makes the udev file name "b8:0".
    const QString number = QString::fromLatin1(readSmallFile(block + QStringLiteral("/dev"))).trimmed();
    if (!number.isEmpty()) {
        const QList<QByteArray> lines = readSmallFile(m_udevRoot + QStringLiteral("/data/b") + number).split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("E:ID_SERIAL_SHORT=")) {
                // 18 is the length of "E:ID_SERIAL_SHORT=".
                const QString serial = leadingBlanksRemoved(QString::fromUtf8(line.mid(18)));
                if (!serial.trimmed().isEmpty())
                    return serial;
            }
        }
    }
    for (const QString &leaf : {QStringLiteral("/serial"), QStringLiteral("/device/serial")}) {
        const QString serial = leadingBlanksRemoved(QString::fromLatin1(readSmallFile(block + leaf)));
        if (!serial.trimmed().isEmpty())
            return serial;
    }
    return leadingBlanksRemoved(serialFromVpdPage(readSmallFile(block + QStringLiteral("/device/vpd_pg80"))));
}

QString HardwareSignSource::diskSerial()
{
    const QDir blocks(m_sysRoot + QStringLiteral("/block"));
    int tried = 0;
    for (const QString &disk : blocks.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (tried == kMaxDisks)
            break;
        const QString folder = blocks.filePath(disk);
        if (!QFileInfo::exists(folder + QStringLiteral("/device"))
            || readSmallFile(folder + QStringLiteral("/removable")).trimmed() == "1")
            continue;
        // Counted after the filter, so skipped devices do not use up the seven tries.
        ++tried;
        const QString serial = serialOf(disk);
        if (!serial.trimmed().isEmpty())
            return serial;
    }
    return QString();
}
