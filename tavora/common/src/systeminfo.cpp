/*
 * Reports the machine's IPv4 addresses as text and the name of its processor, which comes from
 * CPUID on x86 and from /proc/cpuinfo elsewhere.
 */
#include <common/systeminfo.h>

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

namespace corekit {

QStringList localIpv4Addresses()
{
    QStringList addresses;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::LocalHost))
            addresses.append(address.toString());
    }
    return addresses;
}

QString cpuBrandString()
{
#if defined(__x86_64__) || defined(__i386__)
    // Three leaves of 16 bytes make 48; the last byte stays zero and ends the string.
    char brand[49] = {};
    unsigned int highest = __get_cpuid_max(0x80000000, nullptr);
    // The name lies in leaves 0x80000002 to 0x80000004, so a processor that stops earlier gives an
    // empty string.
    if (highest < 0x80000004)
        return QString();
    for (unsigned int leaf = 0; leaf < 3; ++leaf) {
        unsigned int regs[4] = {};
        __get_cpuid(0x80000002 + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
        std::memcpy(brand + leaf * 16, regs, sizeof regs); // EAX, EBX, ECX, EDX: the string's order
    }
    return QString::fromLatin1(brand);
#else
    // Without CPUID the kernel's name of the processor stands in.
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : info.readAll().split('\n')) {
        // The first matching line with a colon decides, however many cores are listed.
        if (line.startsWith("model name") || line.startsWith("Model")) {
            const int colon = line.indexOf(':');
            if (colon >= 0)
                return QString::fromLatin1(line.mid(colon + 1).trimmed());
        }
    }
    return QString();
#endif
}

} // namespace corekit
