// Reads one local camera for the preview: maps the program's camera name onto the capture
// layer's devices, picks the format of the asked size and polls the stream on its own thread.
#pragma once

#include <camera/capture.h>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

class GrabberThread;

// Lives on the GUI thread. frameAvailable arrives there queued, each image a copy of its own.
class CameraFrameGrabber : public QObject
{
    Q_OBJECT

public:
    CameraFrameGrabber(QObject *parent, const QSize &requestedSize);
    ~CameraFrameGrabber() override;

    // Creates the context and opens the named camera; false when no stream could be opened. The
    // thread is not started.
    bool open(const QString &deviceName);
    void start();
    // Closes the current stream and opens the named camera between two polls; when that fails,
    // the thread keeps polling the closed stream and no frame comes any more.
    void switchCamera(const QString &deviceName);
    // The device index for a camera name; 0 (the first camera) when none matches.
    int findDevice(const QString &deviceName);
    // Lists the device's formats (debug lines) and chooses the one of the asked size, else the
    // nearest in area; reports the chosen one ("CAM").
    void checkFormat(int device);
    void close();

    int formatIndex() const { return m_nFormatIndex; }
    CapFormatInfo formatInfo() const { return m_formatInfo; }
    GrabberThread *grabberThread() const { return m_pThread; }

signals:
    void frameAvailable(QImage image);

private:
    QString formatText() const;

    const QSize m_requestedSize;
    GrabberThread *m_pThread;   // owned; deleted later once stopped
    CapContext m_context = 0;
    CapStream m_stream = -1;
    int m_nFormatIndex = 0;
    CapFormatInfo m_formatInfo{};
};
