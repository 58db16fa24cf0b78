// External video rendering: interfaces a program implements to draw decoded frames into views of
// its own. The engine hands out no factory of its own; the program's factory makes a renderer
// for a render context, and the renderer reads frames through IVideoFrame.
#pragma once

#include <agora/types.h>

namespace agora {
namespace media {

class IVideoFrame
{
public:
    enum PLANE_TYPE { Y_PLANE = 0, U_PLANE = 1, V_PLANE = 2, NUM_OF_PLANES = 3 };

    virtual const unsigned char *buffer(PLANE_TYPE type) const = 0;
    virtual int stride(PLANE_TYPE type) const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool IsZeroSize() const = 0;

protected:
    virtual ~IVideoFrame() = default;
};

class IExternalVideoRenderCallback
{
public:
    virtual void onViewSizeChanged(int width, int height) = 0;
    virtual void onViewDestroyed() = 0;

protected:
    virtual ~IExternalVideoRenderCallback() = default;
};

struct ExternalVideoRenderContext
{
    IExternalVideoRenderCallback *renderCallback = nullptr;
    void *view = nullptr;
    int renderMode = 0;
    int zOrder = 0;
    float left = 0.f;
    float top = 0.f;
    float right = 1.f;
    float bottom = 1.f;
};

class IExternalVideoRender
{
public:
    virtual void release() = 0;
    virtual int initialize() = 0;
    virtual int deliverFrame(const IVideoFrame &videoFrame, int rotation, bool mirrored) = 0;

protected:
    virtual ~IExternalVideoRender() = default;
};

class IExternalVideoRenderFactory
{
public:
    virtual IExternalVideoRender *createRenderInstance(const ExternalVideoRenderContext &context) = 0;

protected:
    virtual ~IExternalVideoRenderFactory() = default;
};

} // namespace media
} // namespace agora
