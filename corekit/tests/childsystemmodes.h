// Modes of the test child for processes, the computer sign and crash handling.
#pragma once

#include <QStringList>

namespace childmodes {

// True when the program was started as the stand-in helper ("helper" beside a crashing
// program): it then appends its arguments as one JSON array line to the file named by
// TAVORA_TEST_HELPER_RECORD and the program ends.
bool runAsHelper(int argc, char **argv);

// Runs one of the modes below and gives the exit code, or -1 when the arguments name none.
//   reap <program> <args>...        runs the program as a child subreaper: waits for it and for
//                                   every process it leaves behind; prints how it ended
//   crash <kind> <app dir> <upload 0|1> <tip 0|1>
//                                   sets the crash handler up and crashes: segv, bus, ill, fpe,
//                                   abort, overflow (stack), trap (breakpoint)
//   wait-killed                     waits (at most 60 s) to be killed
//   kill-name <name> <spare 0|1>    killProcessByName, then prints that it still runs
//   count <name>                    isProcessRunning with a count
//   sign                            the computer sign of a fresh process
//   core-dumps                      enableSystemGenerateDump from a zero core limit
int run(const QStringList &args);

} // namespace childmodes
