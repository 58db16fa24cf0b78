// Waiting in a test for a condition, with a deadline, while the Qt event loop runs.
#pragma once

#include <functional>

namespace testsupport {

// Runs a real event loop (queued signals, timers, sockets and deferred deletions proceed as in a
// program) until the condition holds or the time is up; checks the condition first and then
// every few milliseconds. Returns whether it held. A wait for nothing, waitUntil([] { return
// false; }, ms), keeps the loop running for that long without asserting anything.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 15000);

// How waitUntil waits in a program whose test code must not run event loops of its own (the
// walkthrough's road runs beside the program's loops and yields to them); null restores the
// event loop above.
using WaitStrategy = bool (*)(const std::function<bool()> &condition, int timeoutMs);
void setWaitStrategy(WaitStrategy strategy);

} // namespace testsupport
