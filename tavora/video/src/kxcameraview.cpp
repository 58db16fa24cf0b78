// The camera preview.
#include <video/kxcameraview.h>

#include "cameraframegrabber.h"

#include <corekit/corekit.h>

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLShader>
#include <QOpenGLShaderProgram>
#include <QtDebug>

namespace {

const QString kCategory = QStringLiteral("OPENGL");

// The filter's ranges.
constexpr float kStepLow = -10, kStepHigh = 10;
constexpr float kToneLow = -5, kToneHigh = 5;
constexpr float kSmoothingLow = 0, kSmoothingHigh = 2.5f;
constexpr float kBrightLow = 0, kBrightHigh = 1;

// One quad over the view; the first image row at the top.
const GLfloat kPositions[8] = {-1, 1, 1, 1, 1, -1, -1, -1};
// Corners run in the same order as in kPositions: top left, top right, bottom right, bottom left.
const GLfloat kTexCoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};

// Needs a current context and resolved GL functions. A null answer from GL becomes an empty
// string.
QString glString(QOpenGLFunctions *gl, GLenum name)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(gl->glGetString(name)));
}

} // namespace

KXCameraView::KXCameraView(QWidget *parent)
    : QOpenGLWidget(parent)
{
}

KXCameraView::~KXCameraView()
{
    // The camera goes first, so no frame arrives while the view is being taken down.
    releaseGrabber();
    // Deleting a texture needs the view's own context to be current. A view that was never
    // initialised has texture 0 and makes no GL call.
    makeCurrent();
    if (m_texture)
        glDeleteTextures(1, &m_texture);
    doneCurrent();
}

// Read only when openCamera() creates a grabber. A new size takes effect after releaseGrabber()
// and another openCamera().
void KXCameraView::setCaptureSize(int width, int height)
{
    m_nCaptureWidth = width;
    m_nCaptureHeight = height;
}

// The first call builds the grabber and opens the camera; later calls switch the camera of the
// existing one. A grabber whose first open failed is kept, so the next call goes the switching way
// too.
void KXCameraView::openCamera(const QString &deviceName, bool)
{
    if (!m_pGrabber) {
        m_pGrabber = new CameraFrameGrabber(nullptr, QSize(m_nCaptureWidth, m_nCaptureHeight));
        // The grabber already emits on the GUI thread, so a direct call saves a second trip
        // through the event queue.
        connect(m_pGrabber, &CameraFrameGrabber::frameAvailable, this, &KXCameraView::handleFrame, Qt::DirectConnection);
        const bool opened = m_pGrabber->open(deviceName);
        if (opened)
            m_pGrabber->start();
        // Only a camera that opened is active, so that the device check can show that it has none.
        emit cameraStatusChanged(opened ? QCamera::ActiveStatus : QCamera::UnavailableStatus);
        return;
    }
    if (!m_bIdle) {
        // A switch is running (this call came from inside it): the last name wins when it ends.
        m_pendingDeviceName = deviceName;
        return;
    }
    m_bIdle = false;
    m_pGrabber->switchCamera(deviceName);
    m_bIdle = true;
    // Requests made during a switch end up here, and only the latest counts: if B and then C are
    // asked for while A is being opened, C alone follows.
    while (!m_pendingDeviceName.isEmpty()) {
        m_bIdle = false;
        const QString name = m_pendingDeviceName;
        // Cleared before the switch, so that a name arriving during it is kept for the next round.
        m_pendingDeviceName.clear();
        m_pGrabber->switchCamera(name);
        m_bIdle = true;
    }
}

// Deleting the grabber stops its thread and waits for it, then closes the camera. The last frame
// stays in m_frame and goes on being painted.
void KXCameraView::releaseGrabber()
{
    delete m_pGrabber;
    m_pGrabber = nullptr;
}

// Mirroring is applied as a frame arrives, so a toggled mirror shows from the next frame on.
// update() only schedules paintGL(), and several frames before one paint leave just the newest.
void KXCameraView::handleFrame(QImage image)
{
    if (m_bMirrorHorizontal || m_bMirrorVertical)
        m_frame = image.mirrored(m_bMirrorHorizontal, m_bMirrorVertical);
    else
        m_frame = image;
    update();
}

bool KXCameraView::toggleMirrorHorizontal()
{
    m_bMirrorHorizontal = !m_bMirrorHorizontal;
    return m_bMirrorHorizontal;
}

bool KXCameraView::toggleMirrorVertical()
{
    m_bMirrorVertical = !m_bMirrorVertical;
    return m_bMirrorVertical;
}

// Maps 0..100 linearly onto low..high: level 75 in -5..5 gives 2.5. Levels outside 0..100 are not
// clamped and land outside the range.
float KXCameraView::map(int level, float low, float high)
{
    return (high - low) * float(level) / 100.0f + low;
}

// Like the level setters below, this only stores a value; paintGL() picks it up at the next
// repaint. The levels survive switching the filter off and on.
void KXCameraView::setBeautyEnabled(bool enabled)
{
    m_bBeautyEnabled = enabled;
}

// Sets the sampling step in pixels. Level 50 gives 0, which makes both texel offsets 0.
void KXCameraView::setBeauty(int level)
{
    m_fStep = map(level, kStepLow, kStepHigh);
}

// Feeds the last two components of "params", not the "brightness" uniform, and counts only while
// the filter is enabled.
void KXCameraView::setBrightness(int level)
{
    m_fTone = map(level, kToneLow, kToneHigh);
}

// Feeds the "brightness" uniform, which paintGL() applies whether or not the filter is enabled.
// Level 50 is neutral.
void KXCameraView::setRuddy(int level)
{
    m_fBright = map(level, kBrightLow, kBrightHigh);
}

// Level 0 gives the same smoothing as a disabled filter; level 100 gives 2.5.
void KXCameraView::setFineness(int level)
{
    m_fSmoothing = map(level, kSmoothingLow, kSmoothingHigh);
}

// Returns 0 until initializeGL() has made the program.
GLuint KXCameraView::programId() const
{
    return m_pProgram ? m_pProgram->programId() : 0;
}

// Shader sources are read at run time from the directory of the executable, so they have to be
// installed beside it.
QString KXCameraView::getShader(const QString &name)
{
    // A file that cannot be opened gives an empty text, never the text of another shader.
    QFile file(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("result")},
                                       {QStringLiteral("getShader"), QStringLiteral("can not open")}, kCategory);
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

void KXCameraView::initializeGL()
{
    m_nViewWidth = width();
    m_nViewHeight = height();
    // Resolves the GL entry points, so it precedes every GL call here, those in glString()
    // included.
    initializeOpenGLFunctions();
    const QString language = glString(this, GL_SHADING_LANGUAGE_VERSION);
    const QString vendor = glString(this, GL_VENDOR);
    const QString renderer = glString(this, GL_RENDERER);
    const QString version = glString(this, GL_VERSION);
    glClear(GL_COLOR_BUFFER_BIT);
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("GL_SHADING_LANGUAGE_VERSION"),
                                    QStringLiteral("GL_VENDOR"), QStringLiteral("GL_RENDERER"), QStringLiteral("GL_VERSION")},
                                   {QStringLiteral("KXCameraView::initializeGL"), language, vendor, renderer, version},
                                   kCategory);

    glEnable(GL_TEXTURE_2D);
    // A shader that does not compile or a program that does not link shows only in the debug
    // lines; drawing goes on with what there is.
    m_pProgram = new QOpenGLShaderProgram(this);
    m_pVertexShader = new QOpenGLShader(QOpenGLShader::Vertex, this);
    m_pVertexShader->compileSourceCode(getShader(QStringLiteral("kxcamera.vert")));
    m_pFragmentShader = new QOpenGLShader(QOpenGLShader::Fragment, this);
    m_pFragmentShader->compileSourceCode(getShader(QStringLiteral("kxcamera_beauty.frag")));
    qDebug() << m_pFragmentShader->log();
    m_pProgram->addShader(m_pVertexShader);
    qDebug() << m_pProgram->log();
    m_pProgram->addShader(m_pFragmentShader);
    qDebug() << m_pProgram->log();
    m_pProgram->link();
    m_pProgram->bind();

    // Locations exist only after linking. A name the linked program does not use gives -1, which
    // paintGL() checks for the attributes.
    m_nPositionAttribute = glGetAttribLocation(m_pProgram->programId(), "in_Vertex");
    m_nTexCoordAttribute = glGetAttribLocation(m_pProgram->programId(), "vertTexCoord");
    m_nParamsLocation = m_pProgram->uniformLocation("params");
    m_nBrightnessLocation = m_pProgram->uniformLocation("brightness");
    m_nTexelWidthLocation = m_pProgram->uniformLocation("texelWidthOffset");
    m_nTexelHeightLocation = m_pProgram->uniformLocation("texelHeightOffset");
    glGenTextures(1, &m_texture);
    // Sampler unit 0 matches GL_TEXTURE0 in paintGL(). The program must be bound for this to reach
    // it.
    m_pProgram->setUniformValue("tex", 0);
}

// The size is kept because paintGL() divides the sampling step by it.
void KXCameraView::resizeGL(int width, int height)
{
    m_nViewWidth = width;
    m_nViewHeight = height;
    glViewport(0, 0, width, height);
}

// Uploads the current frame, sets the filter's uniforms and draws one quad. Before the first frame
// the texture has size 0 x 0.
void KXCameraView::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT);
    m_pProgram->bind();
    // A program that did not link has no attributes: nothing is pointed at or drawn through them.
    if (m_nPositionAttribute >= 0) {
        // With no buffer object bound, GL reads the array from client memory when it draws, so the
        // array has to stay alive until then.
        glVertexAttribPointer(GLuint(m_nPositionAttribute), 2, GL_FLOAT, GL_FALSE, 0, kPositions);
        glEnableVertexAttribArray(GLuint(m_nPositionAttribute));
    }
    if (m_nTexCoordAttribute >= 0) {
        glVertexAttribPointer(GLuint(m_nTexCoordAttribute), 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
        glEnableVertexAttribArray(GLuint(m_nTexCoordAttribute));
    }

    // QImage rows are padded to four bytes, which is GL's default unpack alignment.
    const QImage frame = m_frame.isNull() || m_frame.format() == QImage::Format_RGB888
                             ? m_frame
                             : m_frame.convertToFormat(QImage::Format_RGB888);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The texture is specified anew on each paint, so a camera with another frame size needs no
    // extra step.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, frame.width(), frame.height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                 frame.isNull() ? nullptr : frame.constBits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);

    const float smoothing = m_bBeautyEnabled ? m_fSmoothing : 0.0f;
    const float tone = m_bBeautyEnabled ? m_fTone : 0.0f;
    const float step = m_bBeautyEnabled ? m_fStep : 0.0f;
    // With the filter off this is (1, 1, 0.1, 0.1). Smoothing 1 and tone 2.5 give (0.4, 0.7, 0.85,
    // 0.85).
    glUniform4f(m_nParamsLocation, 1.0f - 0.6f * smoothing, 1.0f - 0.3f * smoothing, 0.1f + 0.3f * tone, 0.1f + 0.3f * tone);
    // Turns the step from view pixels into texture coordinates: 10 in a view 640 wide is 0.015625.
    // A view without width gets 0 instead of a division by zero.
    glUniform1f(m_nTexelWidthLocation, m_nViewWidth > 0 ? step / float(m_nViewWidth) : 0.0f);
    glUniform1f(m_nTexelHeightLocation, m_nViewHeight > 0 ? step / float(m_nViewHeight) : 0.0f);
    // Centres 0..1 around zero, giving -0.3..0.3.
    glUniform1f(m_nBrightnessLocation, (m_fBright - 0.5f) * 0.6f);

    // GL_QUADS is gone from core profiles, so the view needs a compatibility context.
    glDrawArrays(GL_QUADS, 0, 4);
    if (m_nPositionAttribute >= 0)
        glDisableVertexAttribArray(GLuint(m_nPositionAttribute));
    if (m_nTexCoordAttribute >= 0)
        glDisableVertexAttribArray(GLuint(m_nTexCoordAttribute));
    m_pProgram->release();
}
