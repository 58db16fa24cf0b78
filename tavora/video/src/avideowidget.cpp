// The OpenGL video widget.
#include "avideowidget.h"

#include "kxvideoframe.h"
#include "videorendereropengl.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QtDebug>

AVideoWidget::AVideoWidget(int width, int height, QWidget *parent)
    : QOpenGLWidget(parent, Qt::WindowFlags())
{
    qDebug() << "AVideoWidget 1 *********************************************";
    resize(width, height);
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_pRenderer = new VideoRendererOpenGL(this->width(), this->height(), screen ? screen->devicePixelRatio() : 1.0);
    connect(this, &AVideoWidget::frameDelivered, this, &AVideoWidget::renderFrame);
    qDebug() << "AVideoWidget 2 *********************************************";
}

AVideoWidget::~AVideoWidget()
{
    // The renderer's textures and program belong to this widget's context.
    makeCurrent();
    {
        QMutexLocker lock(&m_frameLock);
        delete m_pFrame;
        m_pFrame = nullptr;
        delete m_pRenderer;
        m_pRenderer = nullptr;
    }
    doneCurrent();
    emit widgetInvalidated();
    // A renderer that was delivering on another thread meanwhile has finished now (it let go of
    // this widget in its slot, under its own lock): a copy it left goes too.
    {
        QMutexLocker lock(&m_frameLock);
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    qDebug() << "AVideoWidget::~AVideoWidget" << reinterpret_cast<quintptr>(this);
}

int AVideoWidget::deliverFrame(const KXVideoFrame &frame, int rotation, bool mirrored)
{
    Q_UNUSED(rotation)
    Q_UNUSED(mirrored)
    int result = 0;
    bool drawable = false;
    {
        QMutexLocker lock(&m_frameLock);
        if (m_pFrame && !m_pFrame->sameGeometry(frame)) {
            delete m_pFrame;
            m_pFrame = nullptr;
        }
        if (!m_pFrame)
            m_pFrame = new KXVideoFrame(frame.width(), frame.height(), frame.stride(0), frame.stride(1), frame.stride(2));
        result = frame.copyTo(*m_pFrame);
        drawable = m_pRenderer != nullptr;
    }
    if (!drawable)
        return 0;
    emit frameDelivered();
    return result;
}

void AVideoWidget::setViewSize(int width, int height)
{
    QMutexLocker lock(&m_frameLock);
    if (m_pRenderer)
        m_pRenderer->setViewport(width, height);
}

bool AVideoWidget::hasRenderer() const
{
    QMutexLocker lock(&m_frameLock);
    return m_pRenderer != nullptr;
}

int AVideoWidget::setViewProperties(int zOrder, float left, float top, float right, float bottom)
{
    QMutexLocker lock(&m_frameLock);
    return m_pRenderer ? m_pRenderer->setViewProperties(zOrder, left, top, right, bottom) : -1;
}

KXVideoFrame AVideoWidget::frameCopy() const
{
    QMutexLocker lock(&m_frameLock);
    return m_pFrame ? *m_pFrame : KXVideoFrame();
}

void AVideoWidget::renderFrame()
{
    update();
}

void AVideoWidget::initializeGL()
{
    // A widget moved into another window gets a new context: the old one's objects go with it
    // and the renderer builds new ones on the next paint.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &AVideoWidget::onContextAboutToBeDestroyed,
            Qt::DirectConnection);
}

void AVideoWidget::onContextAboutToBeDestroyed()
{
    makeCurrent();
    {
        QMutexLocker lock(&m_frameLock);
        if (m_pRenderer)
            m_pRenderer->releaseGL();
    }
    doneCurrent();
}

void AVideoWidget::paintGL()
{
    QMutexLocker lock(&m_frameLock);
    if (!m_pRenderer || !m_pFrame || m_pFrame->isEmpty())
        return;
    QPainter painter(this);
    painter.beginNativePainting();
    if (!m_pRenderer->hasProgram())
        m_pRenderer->initialise(width(), height());
    m_pRenderer->setRotation(180, false);
    m_pRenderer->renderFrame(*m_pFrame);
    painter.endNativePainting();
}

void AVideoWidget::resizeEvent(QResizeEvent *event)
{
    emit viewSizeChanged(event->size().width(), event->size().height());
    QOpenGLWidget::resizeEvent(event);
}
