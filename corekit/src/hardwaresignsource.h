// The computer sign's parts from the hardware: CPUID and the first fixed disk's serial number.
#pragma once

#include <corekit/computersign.h>

// Disks are looked up under a sysfs root and a udev root (normally "/sys" and "/run/udev"), so
// that a test can lay out a machine of its own.
class COREKIT_EXPORT HardwareSignSource : public totalcommon::ComputerSignSource
{
public:
    explicit HardwareSignSource(QString sysRoot = QStringLiteral("/sys"),
                                QString udevRoot = QStringLiteral("/run/udev"));

    QString processorPart() override;
    // The block devices are tried in name order, at most seven of them; loop, RAM and other
    // virtual devices (no "device" link) and removable ones are skipped. The first serial that
    // is not blank wins: udev's ID_SERIAL_SHORT, else sysfs "serial" (of the disk or of its
    // device), else the unit serial number page "device/vpd_pg80".
    QString diskSerial() override;

    // The serial of one disk of the block folder, with leading blanks removed.
    QString serialOf(const QString &disk) const;

private:
    QString m_sysRoot;
    QString m_udevRoot;
};
