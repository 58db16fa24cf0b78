// Raw media of the engine: the video frame observer sees every captured frame before it is
// encoded (it may change the pixels) and every decoded remote frame before it is rendered. Both
// run on the media threads while the engine waits; a frame is valid only during the call.
#pragma once

#include <agora/types.h>
#include <agora/videorender.h>

namespace agora {
namespace media {

class IVideoFrameObserver
{
public:
    enum VIDEO_FRAME_TYPE {
        FRAME_TYPE_YUV420 = 0,   // planar Y, U, V at half width and height
    };
    struct VideoFrame
    {
        VIDEO_FRAME_TYPE type;
        int width;
        int height;
        int yStride;
        int uStride;
        int vStride;
        void *yBuffer;
        void *uBuffer;
        void *vBuffer;
        int rotation;            // 0, 90, 180 or 270
        int64_t renderTimeMs;    // the frame's time on the media clock
    };

    virtual bool onCaptureVideoFrame(VideoFrame &videoFrame) = 0;
    virtual bool onRenderVideoFrame(unsigned int uid, VideoFrame &videoFrame) = 0;

protected:
    virtual ~IVideoFrameObserver() = default;
};

// Raw audio: declared for observers that implement it; the engine's media engine delivers video
// frames only.
class IAudioFrameObserver
{
public:
    enum AUDIO_FRAME_TYPE {
        FRAME_TYPE_PCM16 = 0,
    };
    struct AudioFrame
    {
        AUDIO_FRAME_TYPE type;
        int samples;             // per channel
        int bytesPerSample;
        int channels;
        int samplesPerSec;
        void *buffer;
        int64_t renderTimeMs;
    };

    virtual bool onRecordAudioFrame(AudioFrame &audioFrame) = 0;
    virtual bool onPlaybackAudioFrame(AudioFrame &audioFrame) = 0;
    virtual bool onMixedAudioFrame(AudioFrame &audioFrame) = 0;
    virtual bool onPlaybackAudioFrameBeforeMixing(unsigned int uid, AudioFrame &audioFrame) = 0;

protected:
    virtual ~IAudioFrameObserver() = default;
};

class IMediaEngine : public util::IReleasable
{
public:
    // One observer at a time; null unregisters. Returns once the previous observer is called no more.
    virtual int registerVideoFrameObserver(IVideoFrameObserver *observer) = 0;
    // The program's renderers of remote views (null: none). IRtcEngine::setupRemoteVideo asks it
    // for a renderer of a broadcaster's view, to which the media threads then hand every decoded
    // frame of that broadcaster.
    virtual int registerVideoRenderFactory(IExternalVideoRenderFactory *factory) = 0;
};

} // namespace media
} // namespace agora
