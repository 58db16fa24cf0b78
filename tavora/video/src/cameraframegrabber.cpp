// The camera reader of the preview.
#include "cameraframegrabber.h"

#include "grabberthread.h"

#include <corekit/corekit.h>

#include <QtDebug>

#include <limits>

namespace {
const QString kPnpPrefix = QStringLiteral("@device:pnp:");
// The literal holds three characters: two backslashes and a question mark.
const QString kPathStart = QStringLiteral("\\\\?");
} // namespace

CameraFrameGrabber::CameraFrameGrabber(QObject *parent, const QSize &requestedSize)
    : QObject(parent)
    , m_requestedSize(requestedSize)
    , m_pThread(new GrabberThread)
{
    // The signal is emitted inside run(), on the worker, so the automatic connection queues it to
    // this object's thread.
    connect(m_pThread, &GrabberThread::frameAvailable, this, &CameraFrameGrabber::frameAvailable);
}

CameraFrameGrabber::~CameraFrameGrabber()
{
    qDebug() << "~CameraFrameGrabber";
    // The worker has to end first, because close() releases the context it polls.
    m_pThread->stop();
    close();
}

int CameraFrameGrabber::findDevice(const QString &deviceName)
{
    QString name = deviceName;
    if (name.contains(kPnpPrefix))
        name = name.right(name.length() - kPnpPrefix.length());
    const int count = int(Cap_getDeviceCount(m_context));
    for (int i = 0; i < count; ++i) {
        QString id = QString::fromUtf8(Cap_getDeviceUniqueID(m_context, CapDeviceID(i)));
        const int start = id.indexOf(kPathStart);
        if (start >= 0)
            id = id.mid(start);
        // An empty id is contained in every name: it names no camera.
        if (!id.isEmpty() && name.contains(id))
            return i;
    }
    return 0;
}

// Describes whatever m_formatInfo holds at that moment, which lets checkFormat() print each
// candidate in turn.
QString CameraFrameGrabber::formatText() const
{
    return QStringLiteral("w:%1,h:%2,fps:%3,fourcc:%4,bpp:%5")
        .arg(m_formatInfo.width)
        .arg(m_formatInfo.height)
        .arg(m_formatInfo.fps)
        .arg(m_formatInfo.fourcc)
        .arg(m_formatInfo.bpp);
}

// Asked for 640x480 (area 307200), the formats 320x240 and 800x600 lie 230400 and 172800 away, so
// the second is chosen. Of two equally distant formats the earlier stays. A device that lists no
// formats leaves the index and the description as they were.
void CameraFrameGrabber::checkFormat(int device)
{
    const int count = Cap_getNumFormats(m_context, CapDeviceID(device));
    bool found = false;
    int nearest = -1;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    const qint64 wantedArea = qint64(m_requestedSize.width()) * m_requestedSize.height();
    for (int i = 0; i < count; ++i) {
        Cap_getFormatInfo(m_context, CapDeviceID(device), CapFormatID(i), &m_formatInfo);
        qDebug().noquote() << formatText();
        if (int(m_formatInfo.width) == m_requestedSize.width() && int(m_formatInfo.height) == m_requestedSize.height()) {
            m_nFormatIndex = i;
            found = true;
            break;
        }
        const qint64 distance = qAbs(qint64(m_formatInfo.width) * m_formatInfo.height - wantedArea);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    // No format of that size: the nearest in area is opened, and its description is the one held.
    if (!found && nearest >= 0) {
        m_nFormatIndex = nearest;
        // The loop has overwritten m_formatInfo with the last format listed, so the chosen one is
        // read again.
        Cap_getFormatInfo(m_context, CapDeviceID(device), CapFormatID(nearest), &m_formatInfo);
    }
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("caminfo")},
                                   {QStringLiteral("CameraFrameGrabber::checkFormat"), formatText()},
                                   QStringLiteral("CAM"));
}

// The context comes first because the device search and the format list both ask it, and the
// format index must be set before the stream is opened. After a failure the context stays, so
// switchCamera() can still try another camera.
bool CameraFrameGrabber::open(const QString &deviceName)
{
    m_context = Cap_createContext();
    const int device = findDevice(deviceName);
    checkFormat(device);
    m_stream = Cap_openStream(m_context, CapDeviceID(device), CapFormatID(m_nFormatIndex));
    if (m_stream == -1)
        return false;
    checkFormat(device);
    return true;
}

// No lock is needed here: the worker is not running yet when it gets its stream.
void CameraFrameGrabber::start()
{
    m_pThread->setStream(m_context, m_stream, m_formatInfo);
    m_pThread->start();
}

void CameraFrameGrabber::switchCamera(const QString &deviceName)
{
    // Held to the end of the method, so the worker cannot poll a stream that is being closed or
    // see a new stream with the old format.
    QMutexLocker locker(m_pThread->lock());
    if (Cap_isOpenStream(m_context, m_stream) == 1)
        Cap_closeStream(m_context, m_stream);
    const int device = findDevice(deviceName);
    checkFormat(device);
    m_stream = Cap_openStream(m_context, CapDeviceID(device), CapFormatID(m_nFormatIndex));
    if (m_stream == -1)
        return;
    m_pThread->setStream(m_context, m_stream, m_formatInfo);
    // The thread has not run yet if open() failed earlier. Started here, its first poll waits
    // until the lock is released.
    if (!m_pThread->hasStarted())
        m_pThread->start();
}

void CameraFrameGrabber::close()
{
    // The stream belongs to the context, so it is closed before the context goes.
    Cap_closeStream(m_context, m_stream);
    Cap_releaseContext(m_context);
}
