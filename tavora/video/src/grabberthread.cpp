// The camera's polling thread.
#include "grabberthread.h"

namespace {
// Caps the preview at about 16 frames a second, however fast the camera delivers.
constexpr unsigned long kPollMicroseconds = 60000;
} // namespace

GrabberThread::GrabberThread() = default;

void GrabberThread::setStream(CapContext context, CapStream stream, const CapFormatInfo &format)
{
    m_context = context;
    m_stream = stream;
    m_format = format;
    // Three bytes per pixel without row padding: 640x480 needs 921600 bytes.
    m_frameBuffer.resize(int(format.width * format.height * 3));
}

void GrabberThread::stop()
{
    m_lock.lock();
    m_bStopRequested = true;
    // Released before waiting: run() may be blocked on this lock and could otherwise never return.
    m_lock.unlock();
    wait();
    deleteLater();
}

void GrabberThread::run()
{
    m_bStarted = true;
    while (!m_bStopRequested) {
        QMutexLocker locker(&m_lock);
        // Asked again because stop() may have set the flag while this thread waited for the lock.
        if (m_bStopRequested) {
            m_frameBuffer = QByteArray();
            return;
        }
        if (m_stream != -1 && Cap_hasNewFrame(m_context, m_stream)) {
            // An unsuccessful capture still hands on what the buffer holds.
            Cap_captureFrame(m_context, m_stream, m_frameBuffer.data(), uint32_t(m_frameBuffer.size()));
            // The image only wraps the buffer, with its unpadded row length given; copy() detaches
            // it before the next poll overwrites the bytes.
            const QImage image(reinterpret_cast<const uchar *>(m_frameBuffer.constData()), int(m_format.width),
                               int(m_format.height), int(m_format.width * 3), QImage::Format_RGB888);
            emit frameAvailable(image.copy());
        }
        usleep(kPollMicroseconds);
    }
}
