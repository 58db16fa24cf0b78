// A writer lock shared by the threads of a process and by every process that uses the same lock file.
#pragma once

#include <corekit/corekit_global.h>

#include <QMutex>
#include <QString>

// flock() on a lock file: correct across processes on Linux and released by the kernel
// when a holder crashes. flock() does not exclude threads that share one descriptor, so a
// mutex serialises the threads of this process first.
class COREKIT_EXPORT CrossProcessLock
{
public:
    explicit CrossProcessLock(const QString &lockFilePath);
    ~CrossProcessLock();

    CrossProcessLock(const CrossProcessLock &) = delete;
    CrossProcessLock &operator=(const CrossProcessLock &) = delete;

    // Blocks until this thread holds the lock of all processes. The in-process part
    // always succeeds; returns false when the lock file could not be opened or locked,
    // in which case the caller still holds the in-process part and must call release().
    bool acquire();
    void release();

private:
    QMutex m_mutex;
    int m_fd = -1;
    bool m_fileLocked = false;
};
