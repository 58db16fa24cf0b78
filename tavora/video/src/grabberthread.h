// The polling thread of one open camera: every 60 ms it takes the camera's newest frame, if a new
// one came, and hands a copy of it on as an RGB image.
#pragma once

#include <camera/capture.h>

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QThread>

#include <atomic>

// Threading: run() is the worker; everything else runs on the GUI thread. The lock is held for a
// whole poll, sleep included, so whoever takes it (a switch, stop) falls between two polls.
class GrabberThread : public QThread
{
    Q_OBJECT

public:
    GrabberThread();

    // Re-targets the thread; called before start() or with lock() held.
    void setStream(CapContext context, CapStream stream, const CapFormatInfo &format);
    // Ends the loop, waits until run() has returned and deletes the object later.
    void stop();
    QMutex *lock() { return &m_lock; }
    bool hasStarted() const { return m_bStarted; }

signals:
    void frameAvailable(QImage image);

protected:
    void run() override;

private:
    QMutex m_lock;
    CapContext m_context = 0;          // guarded by m_lock
    CapStream m_stream = -1;           // guarded by m_lock
    CapFormatInfo m_format{};          // guarded by m_lock
    QByteArray m_frameBuffer;          // guarded by m_lock
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<bool> m_bStarted{false};
};
