// The media plumbing beneath the operations: the screen capture and the sound, and the outputs
// that receive what they take. Capture and sound run while there is an output; the screen is
// grabbed over the stream's area while a stream is among the outputs, else over the recording's
// (the area of the stream it began with, or the whole display), at the highest frame rate any
// output has.
//
// addOutput() and removeOutput() come from the operations (serialised by their caller); the
// capture threads deliver to the outputs under the outputs' lock.
#pragma once

#include "castoutput.h"
#include "screencapture.h"
#include "soundmixer.h"

#include <memory>
#include <mutex>
#include <vector>

namespace castcore {

class CastEngine
{
public:
    CastEngine();
    ~CastEngine();

    void addOutput(const std::shared_ptr<CastOutput> &output);
    // No picture or sound reaches the output once this returns.
    void removeOutput(const std::shared_ptr<CastOutput> &output);

    SoundMixer &sound() { return m_sound; }
    std::uint32_t framesTaken() const { return m_capture.framesTaken(); }

private:
    void deliverVideo(const VideoFrameRef &frame);
    void deliverAudio(const AudioBlockRef &block);
    std::vector<std::shared_ptr<CastOutput>> outputs();
    void updateCapture();

    ScreenCapture m_capture;
    SoundMixer m_sound;
    std::mutex m_outputsMutex;
    std::vector<std::shared_ptr<CastOutput>> m_outputs; // guarded by m_outputsMutex
};

} // namespace castcore
