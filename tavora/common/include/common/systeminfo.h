// Two items of system information for the reports.
#pragma once

#include <QString>
#include <QStringList>

namespace corekit {

// The IPv4 addresses of every network interface other than 127.0.0.1, in the system's order.
QStringList localIpv4Addresses();
// The processor's brand string (CPUID 0x80000002 to 0x80000004), up to its first zero byte.
QString cpuBrandString();

} // namespace corekit
