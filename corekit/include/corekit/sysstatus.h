// One CPU and memory sample of a process or of the whole machine.
#pragma once

#include <corekit/corekit_global.h>

#include <QMetaType>
#include <QString>

class COREKIT_EXPORT SysStatus
{
public:
    SysStatus();
    SysStatus(const SysStatus &other);
    SysStatus(SysStatus &&other) noexcept;
    SysStatus &operator=(const SysStatus &other);
    SysStatus &operator=(SysStatus &&other) noexcept;
    ~SysStatus();

    QString name;        // a process file name, or "total" for the machine
    double cpu = 0.0;    // percent of the whole machine (all processors are 100)
    double memory = 0.0; // working set in MiB
};

Q_DECLARE_METATYPE(SysStatus)
