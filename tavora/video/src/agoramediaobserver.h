// The raw video frames of the RTC engine, re-emitted as Qt signals on the engine's video thread.
#pragma once

#include <agora/mediaengine.h>

#include <QObject>

// The frame is valid only during the emission: receivers connect directly and copy what they
// keep. The audio frame callbacks exist for the interface; the wrapper never registers this
// object as an audio observer, so they never run.
class AgoraMediaObserver : public QObject,
                           public agora::media::IVideoFrameObserver,
                           public agora::media::IAudioFrameObserver
{
    Q_OBJECT

public:
    explicit AgoraMediaObserver(QObject *parent = nullptr) : QObject(parent) {}
    ~AgoraMediaObserver() override = default;

    bool onCaptureVideoFrame(VideoFrame &videoFrame) override;
    bool onRenderVideoFrame(unsigned int uid, VideoFrame &videoFrame) override;

    bool onRecordAudioFrame(AudioFrame &audioFrame) override;
    bool onPlaybackAudioFrame(AudioFrame &audioFrame) override;
    bool onMixedAudioFrame(AudioFrame &audioFrame) override;
    bool onPlaybackAudioFrameBeforeMixing(unsigned int uid, AudioFrame &audioFrame) override;

signals:
    void sigCaptureVideoFrame(agora::media::IVideoFrameObserver::VideoFrame &videoFrame);
    void sigRenderVideoFrame(unsigned int uid, agora::media::IVideoFrameObserver::VideoFrame &videoFrame);
    void onAudioFrame(agora::media::IAudioFrameObserver::AudioFrame &audioFrame);
};
