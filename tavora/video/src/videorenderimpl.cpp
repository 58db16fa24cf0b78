// The external renderer.
#include "videorenderimpl.h"

#include "avideowidget.h"

#include <QtDebug>

using agora::media::IVideoFrame;

// Keeps one copy of the latest decoded frame and hands it to the widget while the widget lives.
// Each delivery fills m_keptFrame under m_lock and passes it on in the same call. The widget's
// signals come back through two slots, which tell the engine's callback about a new size or the
// view's end. After that end m_view is null and deliverFrame returns -1.
VideoRenderImpl::VideoRenderImpl(const agora::media::ExternalVideoRenderContext &context, AVideoWidget *view)
    : m_view(view)
    , m_renderCallback(context.renderCallback)
{
    qDebug().nospace() << "create video render " << static_cast<void *>(this) << "for view " << context.view;
    view->setViewProperties(context.zOrder, context.left, context.top, context.right, context.bottom);
    // A direct connection runs the slot inside the widget's emit, so m_view is already null when
    // the signal returns to the widget.
    connect(view, &AVideoWidget::widgetInvalidated, this, &VideoRenderImpl::handleWidgetInvalidated, Qt::DirectConnection);
    connect(view, &AVideoWidget::viewSizeChanged, this, &VideoRenderImpl::handleViewSizeChanged, Qt::DirectConnection);
}

VideoRenderImpl::~VideoRenderImpl()
{
    QMutexLocker lock(&m_lock);
    qDebug().nospace() << "VideoRenderImpl::~VideoRenderImpl " << static_cast<void *>(m_view) << " destroyed";
    m_view = nullptr;
    m_keptFrame = KXVideoFrame();
}

void VideoRenderImpl::release()
{
    // The renderer must come from new, and the caller may not touch it after this call.
    delete this;
}

int VideoRenderImpl::initialize()
{
    return 0;
}

int VideoRenderImpl::deliverFrame(const IVideoFrame &videoFrame, int rotation, bool mirrored)
{
    QMutexLocker lock(&m_lock);
    if (!m_view || videoFrame.IsZeroSize())
        return -1;
    const int width = videoFrame.width();
    const int height = videoFrame.height();
    const int strides[3] = {videoFrame.stride(IVideoFrame::Y_PLANE), videoFrame.stride(IVideoFrame::U_PLANE),
                            videoFrame.stride(IVideoFrame::V_PLANE)};
    // A new geometry (strides included) gets a new frame, so that no copy leaves either plane.
    if (m_keptFrame.width() != width || m_keptFrame.height() != height || m_keptFrame.stride(0) != strides[0] ||
        m_keptFrame.stride(1) != strides[1] || m_keptFrame.stride(2) != strides[2])
        m_keptFrame = KXVideoFrame(width, height, strides[0], strides[1], strides[2]);
    for (int plane = 0; plane < 3; ++plane) {
        const unsigned char *source = videoFrame.buffer(static_cast<IVideoFrame::PLANE_TYPE>(plane));
        // A plane without a buffer is skipped, so a reused kept frame still holds that plane's
        // earlier rows.
        if (source)
            m_keptFrame.copyPlane(plane, source, m_keptFrame.planeSize(plane));
    }
    // m_lock stays held through the widget's call, so handleWidgetInvalidated cannot clear m_view
    // until this delivery has returned.
    return m_view->deliverFrame(m_keptFrame, rotation, mirrored);
}

KXVideoFrame VideoRenderImpl::keptFrame() const
{
    QMutexLocker lock(&m_lock);
    return m_keptFrame;
}

const unsigned char *VideoRenderImpl::keptPlane(int plane) const
{
    QMutexLocker lock(&m_lock);
    return m_keptFrame.buffer(plane);
}

void VideoRenderImpl::handleWidgetInvalidated()
{
    {
        QMutexLocker lock(&m_lock);
        m_view = nullptr;
        qDebug() << "VideoRenderImpl::handleWidgetInvalidated  m_view = nullptr";
    }
    // Called with m_lock released: the mutex is not recursive, and a callback that calls release()
    // would block in the destructor.
    if (m_renderCallback)
        m_renderCallback->onViewDestroyed();
}

void VideoRenderImpl::handleViewSizeChanged(int width, int height)
{
    if (m_renderCallback)
        m_renderCallback->onViewSizeChanged(width, height);
}
