// The computer sign: a text naming the machine, from processor and disk identification.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>

#include <memory>

namespace totalcommon {

// Where the sign's parts come from. The default reads the processor identification (CPUID)
// and the serial number of the first fixed disk (udev, then sysfs).
class COREKIT_EXPORT ComputerSignSource
{
public:
    virtual ~ComputerSignSource();
    // "%08X" of leaf 1 EDX, leaf 1 EAX, leaf 3 EDX and leaf 3 ECX, each only when not zero.
    virtual QString processorPart() = 0;
    // The first disk's serial number; empty when no disk tells one.
    virtual QString diskSerial() = 0;
};

// The processor part followed by the disk serial, each trimmed. When both are empty, the key
// "ComputerUniqueSign" of the group "Sign" of the saved-info file, made (32 random hex digits)
// and stored on first need. Computed once per process, then returned from memory.
COREKIT_EXPORT QString getUniqueSignForComputer();

// Replaces the source (null: the default one) and forgets the sign held in memory, so the
// next call computes it again. For tests; programs never call it.
COREKIT_EXPORT void setComputerSignSource(std::unique_ptr<ComputerSignSource> source);

} // namespace totalcommon
