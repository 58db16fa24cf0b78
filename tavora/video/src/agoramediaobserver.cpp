// The media observer.
#include "agoramediaobserver.h"

// The signal carries a reference to the engine's own frame, so directly connected receivers have
// finished with it before the return hands control back to the engine.
bool AgoraMediaObserver::onCaptureVideoFrame(VideoFrame &videoFrame)
{
    emit sigCaptureVideoFrame(videoFrame);
    return true;
}

bool AgoraMediaObserver::onRenderVideoFrame(unsigned int uid, VideoFrame &videoFrame)
{
    emit sigRenderVideoFrame(uid, videoFrame);
    return true;
}

bool AgoraMediaObserver::onRecordAudioFrame(AudioFrame &audioFrame)
{
    emit onAudioFrame(audioFrame);
    return true;
}

// The remaining audio callbacks leave their frame untouched and emit nothing.
bool AgoraMediaObserver::onPlaybackAudioFrame(AudioFrame &)
{
    return true;
}

bool AgoraMediaObserver::onMixedAudioFrame(AudioFrame &)
{
    return true;
}

bool AgoraMediaObserver::onPlaybackAudioFrameBeforeMixing(unsigned int, AudioFrame &)
{
    return true;
}
