// The preview of the teacher's own camera: an OpenGL widget that draws the frames of its grabber
// through a shader pair with a beauty filter of four levels, optionally mirrored.
#pragma once

#include <QCamera>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QString>

class CameraFrameGrabber;
class QOpenGLShader;
class QOpenGLShaderProgram;

// Everything runs on the GUI thread; frames come from the grabber's queued delivery.
class KXCameraView : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit KXCameraView(QWidget *parent = nullptr);
    ~KXCameraView() override;

    // Takes effect when the grabber is made (the first openCamera).
    void setCaptureSize(int width, int height);
    // Opens the named camera, or switches the open preview to it. The flag is the callers' and
    // changes nothing here.
    void openCamera(const QString &deviceName, bool = false);
    void releaseGrabber();

    // Each returns the flag's new value; frames received afterwards are flipped.
    bool toggleMirrorHorizontal();
    bool toggleMirrorVertical();

    // Levels 0..100 mapped linearly onto the filter's ranges (not clamped); the next paint uses them.
    void setBeautyEnabled(bool enabled);
    void setBeauty(int level);
    void setBrightness(int level);
    void setRuddy(int level);
    void setFineness(int level);

    // The linked program, for reading its uniforms back; 0 before initializeGL.
    GLuint programId() const;

signals:
    void cameraStatusChanged(QCamera::Status status);

public slots:
    void handleFrame(QImage image);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    static QString getShader(const QString &name);
    static float map(int level, float low, float high);

    int m_nCaptureWidth = 320;
    int m_nCaptureHeight = 240;
    QImage m_frame;
    bool m_bBeautyEnabled = false;
    bool m_bMirrorHorizontal = false;
    bool m_bMirrorVertical = false;
    QOpenGLShader *m_pVertexShader = nullptr;
    QOpenGLShader *m_pFragmentShader = nullptr;
    QOpenGLShaderProgram *m_pProgram = nullptr;
    GLuint m_texture = 0;
    bool m_bIdle = true;
    QString m_pendingDeviceName;
    int m_nPositionAttribute = -1;
    int m_nTexCoordAttribute = -1;
    CameraFrameGrabber *m_pGrabber = nullptr;
    float m_fTone = -0.5f;
    float m_fSmoothing = 1.2f;
    float m_fBright = 0.28f;
    float m_fStep = 2.0f;
    int m_nParamsLocation = -1;
    int m_nBrightnessLocation = -1;
    int m_nTexelWidthLocation = -1;
    int m_nTexelHeightLocation = -1;
    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
};
