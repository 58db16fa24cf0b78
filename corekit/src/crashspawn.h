// Process starts that a crash signal handler may make: only async-signal-safe calls, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

namespace crashspawn {

// Writes the number into the buffer as decimal (or as "0x" and lower-case hex), ending with a
// zero; returns the buffer.
char *decimal(std::int64_t value, char *buffer, std::size_t size);
char *hexAddress(std::uint64_t value, char *buffer, std::size_t size);

// The id of the calling thread.
pid_t threadId();

// Starts the program in a process group of its own and waits for it at most limitSeconds;
// after that the whole group is killed. The program and its children may trace the caller.
// Started is false when the program could not be run; ended is true when it ended by itself
// within the limit.
struct WaitResult
{
    bool started = false;
    bool ended = false;
};
WaitResult runAndWait(const char *path, char *const argv[], int limitSeconds);

// Starts the program detached (a new session, not a child of the caller) and returns once it
// has been started or could not be.
void startDetached(const char *path, char *const argv[]);

} // namespace crashspawn
