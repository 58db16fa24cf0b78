// The writer lock over flock() and a mutex.
#include "crossprocesslock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Opens the lock file once and keeps its descriptor for the object's life; acquire() takes the
// mutex and then the file lock, and release() gives them back in reverse, so m_fileLocked is
// changed only under the mutex.
CrossProcessLock::CrossProcessLock(const QString &lockFilePath)
{
    const QByteArray path = QFile::encodeName(lockFilePath);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

CrossProcessLock::~CrossProcessLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CrossProcessLock::acquire()
{
    m_mutex.lock();
    m_fileLocked = false;
    if (m_fd < 0)
        return false;
    int rc;
    do {
        // A signal can interrupt the wait with EINTR, which is retried; another error ends the
        // loop and makes acquire() return false.
        rc = ::flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    m_fileLocked = (rc == 0);
    return m_fileLocked;
}

void CrossProcessLock::release()
{
    // Unlock the file only after a successful lock.
    if (m_fileLocked) {
        ::flock(m_fd, LOCK_UN);
        m_fileLocked = false;
    }
    m_mutex.unlock();
}
