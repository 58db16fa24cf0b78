// The external renderer of one AVideoWidget: the engine's decoded frames for that view, copied
// and handed to the widget.
#pragma once

#include "kxvideoframe.h"

#include <agora/videorender.h>

#include <QMutex>
#include <QObject>

class AVideoWidget;

// Frames and release come on the engine's threads; the slots run on the GUI thread. The lock is
// always taken before the widget's own, and the widget signals its end only after releasing its
// lock, so the two never meet the other way round.
class VideoRenderImpl : public QObject, public agora::media::IExternalVideoRender
{
    Q_OBJECT

public:
    VideoRenderImpl(const agora::media::ExternalVideoRenderContext &context, AVideoWidget *view);
    ~VideoRenderImpl() override;

    void release() override;
    int initialize() override;
    // -1 once the view is gone or for a frame of zero size; otherwise the widget's result.
    int deliverFrame(const agora::media::IVideoFrame &videoFrame, int rotation, bool mirrored) override;

    // A copy of the kept frame, and where its plane lies (the same place while the frame is reused).
    KXVideoFrame keptFrame() const;
    const unsigned char *keptPlane(int plane) const;

public slots:
    void handleWidgetInvalidated();
    void handleViewSizeChanged(int width, int height);

private:
    AVideoWidget *m_view = nullptr;                                         // guarded by m_lock
    agora::media::IExternalVideoRenderCallback *m_renderCallback = nullptr; // not owned
    mutable QMutex m_lock;
    KXVideoFrame m_keptFrame;                                               // guarded by m_lock
};
