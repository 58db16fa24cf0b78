// The crash record: what a crashing process leaves in its memory for the dump writer to read.
#pragma once

#include <cstdint>

#include <ucontext.h>

namespace dumper {

inline constexpr char RecordMagic[8] = {'T', 'V', 'C', 'R', 'A', 'S', 'H', '1'};

// Filled by the crash handler just before it starts the dump writer with the record's address;
// the writer reads it through /proc/<pid>/mem while the crashing thread waits.
struct CrashRecord
{
    char magic[8];
    std::int32_t signal;
    std::int32_t code;         // si_code
    std::uint64_t faultAddress; // si_addr
    std::int64_t processId;
    std::int64_t threadId;
    std::uint32_t hasContext;  // 1 when context holds the machine state at the fault
    std::uint32_t reserved;
    ucontext_t context;
};

} // namespace dumper
