// The streaming layer: captures a rectangle of the screen and the sound (the microphone mixed with
// what the chosen speaker plays), encodes them as H.264 and AAC, pushes them as FLV over RTMP and
// records them into FLV files. One instance, reached through getInstance().
//
// The operations may be called from any thread; they are serialised. None blocks on the network:
// connecting happens on a thread of the library, and stop() and uninit() return within a few
// seconds also while a connection hangs. The log and status callbacks come on threads of the
// library and must not call it; none comes after uninit() has returned. Texts are UTF-8, the
// recording path is a path of the local 8-bit encoding.
#pragma once

#include <castcore/castcore_global.h>
#include <castcore/ndparams.h>
#include <castcore/ndstreamstatus.h>

#include <cstdint>
#include <memory>

namespace castcore {
struct BroadcastState;
}

// A native window handle, as QWidget::winId() gives it.
using NDWindowHandle = std::uintptr_t;

class CASTCORE_EXPORT NDBroadcast
{
public:
    // The log callback: one line of text (the layer's own lines and the codec library's warnings
    // and errors) and the user pointer given to init.
    using LogCallback = void (*)(const char *text, void *user);

    static NDBroadcast *getInstance();

    // Keeps the window handle (the layer captures the screen rectangle, not that window) and
    // the log callback; verboseLog adds the codec library's informational lines. Returns 0.
    int init(NDWindowHandle handle, LogCallback logCallback, void *user, bool verboseLog);
    // Stops the stream and finishes a recording, logs "castcore: closed" (when initialised),
    // then forgets the callbacks.
    void uninit();

    // Starts a stream with the parameters: 0 once capture and encoders run (the connection is
    // made meanwhile and shows in the status), above 0 when the parameters are unusable or a
    // stream runs already. The library does not reconnect by itself.
    int start(const NDParams &params);
    // Ends the stream, if one runs; no status callback comes once it returns.
    void stop();

    // Records what is captured into an FLV file at path (also while no stream runs, and across a
    // stream's start and stop, in one picture size): 0 when recording began, above 0 otherwise.
    int startRecord(const char *path);
    // Finishes the file: 0 when it was finished, above 0 without a recording or on a write error.
    int stopRecord();

    // The speaker whose sound is mixed into the stream: by id (its sound-server name) or by name
    // (its description, else its name). Empty: the default speaker.
    void setSpeakerById(const char *id);
    void setSpeakerByName(const char *name);
    // The microphone likewise.
    void setMicrophoneById(const char *id);
    void setMicrophoneByName(const char *name);
    // The microphone's amplification (1 leaves it as captured), 0 to 10.
    void setMicrophoneGain(float gain);
    // Silence in place of the microphone; false (refused) while no sound is captured. The choice
    // stays for later captures until it is changed.
    bool muteMic(bool mute);

    NDBroadcast(const NDBroadcast &) = delete;
    NDBroadcast &operator=(const NDBroadcast &) = delete;

private:
    NDBroadcast();
    ~NDBroadcast();

    std::unique_ptr<castcore::BroadcastState> m_pState;
};
