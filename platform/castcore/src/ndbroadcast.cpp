// The layer's operations: what each checks, starts and stops, and what it answers.
#include <castcore/ndbroadcast.h>

#include "broadcaststate.h"
#include "layerlog.h"

#include <cmath>
#include <cstdio>

using castcore::CastOutput;
using castcore::layerlog::line;

namespace {

// The screen's size, or 0 x 0 (with a log line) when the display cannot be reached.
void displaySize(int *width, int *height)
{
    *width = 0;
    *height = 0;
    const std::string display = castcore::processDisplay();
    if (!castcore::displaySize(display, width, height))
        line("the display \"%s\" cannot be reached", display.c_str());
}

// snprintf() cuts the text to the buffer, so a longer description loses its end.
std::string describe(const castcore::StreamSettings &settings)
{
    const castcore::CaptureArea &area = settings.area;
    const castcore::VideoSettings &video = settings.video;
    const castcore::AudioSettings &audio = settings.audio;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%d x %d of %d x %d at (%d, %d), %d fps, %d kbit/s, a key frame every %d; sound %d Hz x %d, %d kbit/s",
                  video.width, video.height, area.width, area.height, area.x, area.y, video.frameRate, video.bitRateKbps,
                  video.keyFrameInterval, audio.sampleRate, audio.channels, audio.bitRateKbps);
    return text;
}

// A null text becomes an empty one, so the setters below accept null. byId tells whether the text
// is an id or a name.
castcore::DeviceChoice choice(const char *text, bool byId)
{
    return {text ? text : "", byId};
}

} // namespace

// Built at the first call, which C++ makes thread-safe, and destroyed at program exit, where the
// destructor still closes what runs.
NDBroadcast *NDBroadcast::getInstance()
{
    static NDBroadcast instance;
    return &instance;
}

NDBroadcast::NDBroadcast()
    : m_pState(std::make_unique<castcore::BroadcastState>())
{
}

NDBroadcast::~NDBroadcast()
{
    uninit();
}

// The log is attached before the first line is written, or that line would have no sink.
int NDBroadcast::init(NDWindowHandle handle, LogCallback logCallback, void *user, bool verboseLog)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    m_pState->window = handle;
    castcore::layerlog::attach(logCallback, user, verboseLog);
    line("ready (window 0x%llx)", static_cast<unsigned long long>(handle));
    return 0;
}

// stop() and stopRecord() lock the operations mutex themselves and it is not recursive, so it must
// not be held around them.
void NDBroadcast::uninit()
{
    stop();
    bool recording = false;
    {
        std::lock_guard<std::mutex> lock(m_pState->operations);
        // Looked up first because stopRecord() without a recording would log a line about it.
        recording = m_pState->recording != nullptr;
    }
    if (recording)
        stopRecord();
    // With the outputs gone, capture and sound have ended: nothing calls back any more.
    std::lock_guard<std::mutex> lock(m_pState->operations);
    // The last line the caller gets, so that it can tell the layer was closed.
    line("closed");
    m_pState->window = 0;
    castcore::layerlog::detach();
}

// Answers 0 when streaming, 1 when a stream runs already, 2 for an unusable address, 3 when no
// part of the rectangle is on the display, and 4 when the output cannot be opened. The checks come
// before state.stream is set, so a refused start leaves no stream behind.
int NDBroadcast::start(const NDParams &params)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    castcore::BroadcastState &state = *m_pState;
    if (state.stream) {
        line("start refused: a stream runs already");
        return 1;
    }
    std::string reason;
    const std::string address = castcore::streamAddress(params.pushUrl, params.streamName, &reason);
    if (address.empty()) {
        line("start refused: %s", reason.c_str());
        return 2;
    }
    int width = 0;
    int height = 0;
    // An unreachable display leaves 0 x 0, which then ends in the refusal for an empty area.
    displaySize(&width, &height);
    const NDRect &rect = params.captureRect;
    const castcore::CaptureArea area = castcore::clipToDisplay(rect, width, height);
    if (area.isEmpty()) {
        line("start refused: the rectangle %d x %d at (%d, %d) lies outside the display of %d x %d", rect.width, rect.height,
             rect.x, rect.y, width, height);
        return 3;
    }
    std::vector<std::string> notes;
    const castcore::StreamSettings settings = castcore::streamSettings(params, area, &notes);
    for (const std::string &note : notes)
        line("%s", note.c_str());
    // Shared, because the state, the engine and the status function below all use the same output.
    auto stream = std::make_shared<CastOutput>(CastOutput::Kind::Stream, settings, address);
    if (!stream->open(&reason)) {
        line("start refused: %s", reason.c_str());
        return 4;
    }
    line("streaming to %s (screen %d): %s", castcore::addressForLog(address).c_str(), params.screenIndex,
         describe(settings).c_str());
    state.stream = stream;
    // Started before the engine knows it, so that the output is running when the first picture or
    // sound arrives.
    stream->start(castcore::nowUs());
    state.engine.addOutput(stream);

    // Totals of the second before, on the status thread only.
    struct Before
    {
        std::uint64_t bytes = 0;
        std::uint32_t sent = 0;
        std::uint32_t taken = 0;
        std::uint32_t dropped = 0;
    };
    const std::int64_t startUs = castcore::nowUs();
    auto before = std::make_shared<Before>();
    // The engine may already be taking pictures for a recording, so its count need not begin at
    // zero. The other totals belong to the new stream and do.
    before->taken = state.engine.framesTaken();
    // Holding the stream by shared pointer keeps the writer and settings referred to below alive
    // as long as this function exists. It reads the state without the operations mutex.
    state.status.start(params.statusCallback, [&state, stream, before, startUs] {
        const castcore::MuxWriter &writer = stream->writer();
        const castcore::StreamSettings &s = stream->settings();
        NDStreamStatus status;
        // Packs three things into one word: the connected flag, bit 8 for a running recording, and
        // the kind of sound source from bit 16 up. A recording with source kind 2 adds 256 +
        // 131072.
        status.state = (writer.connected() ? NDStreamStatus::kConnected : 0u) | (state.recordingRuns ? 1u << 8 : 0u) |
                       (state.engine.sound().sourceKind() << 16);
        // Half a second is added to round to the nearest second: 2,600,000 us gives 3, and
        // 2,400,000 us gives 2.
        status.elapsedSeconds = std::uint32_t((castcore::nowUs() - startUs + 500000) / 1000000);
        const std::uint32_t taken = state.engine.framesTaken();
        const std::uint32_t sent = writer.videoPacketsWritten();
        const std::uint64_t bytes = writer.bytesWritten();
        const std::uint32_t dropped = stream->framesDropped();
        // The sources count totals, and the status reports the growth since the last call: 150
        // taken after 120 gives 30. The totals are stored afterwards for the next round.
        status.framesCaptured = taken - before->taken;
        status.framesSent = sent - before->sent;
        status.bytesPerSecond = std::uint32_t(bytes - before->bytes);
        status.totalKilobytes = std::uint32_t(bytes / 1024);
        status.framesDropped = dropped - before->dropped;
        status.queuedMilliseconds = writer.queuedMilliseconds();
        status.outputWidth = std::uint32_t(s.video.width);
        status.outputHeight = std::uint32_t(s.video.height);
        status.frameRate = std::uint32_t(s.video.frameRate);
        status.bitRateKbps = std::uint32_t(s.video.bitRateKbps + s.audio.bitRateKbps);
        *before = {bytes, sent, taken, dropped};
        return status;
    });
    return 0;
}

// Takes the stream apart in the reverse order of start(): first the status that reads it, then the
// engine that feeds it, and last the output itself. Without a stream it does nothing.
void NDBroadcast::stop()
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    castcore::BroadcastState &state = *m_pState;
    if (!state.stream)
        return;
    state.status.stop();
    state.engine.removeOutput(state.stream);
    // Moving it out empties state.stream, which is what lets a later start() through.
    const std::shared_ptr<CastOutput> stream = std::move(state.stream);
    // The operations mutex stays held while the output ends, so other operations wait for it.
    const bool whole = stream->finish();
    line(whole ? "the stream ended" : "the stream ended, not all of it was sent");
}

// Answers 0 when recording, 1 without a path, 2 when a recording runs already, 3 without a display
// area, and 4 when the file cannot be opened.
int NDBroadcast::startRecord(const char *path)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    castcore::BroadcastState &state = *m_pState;
    if (!path || !*path) {
        line("recording refused: no path");
        return 1;
    }
    if (state.recording) {
        line("recording refused: a recording runs already");
        return 2;
    }
    castcore::StreamSettings settings;
    if (state.stream) {
        // Beside a running stream the recording takes over its area, size and rates; otherwise it
        // gets settings made for the whole display.
        settings = state.stream->settings();
    } else {
        int width = 0;
        int height = 0;
        displaySize(&width, &height);
        settings = castcore::displaySettings(width, height);
    }
    if (settings.area.isEmpty()) {
        line("recording refused: no display to record");
        return 3;
    }
    auto recording = std::make_shared<CastOutput>(CastOutput::Kind::Recording, settings, path);
    std::string reason;
    if (!recording->open(&reason)) {
        line("recording into \"%s\" refused: %s", path, reason.c_str());
        return 4;
    }
    line("recording into \"%s\": %s", path, describe(settings).c_str());
    state.recording = recording;
    // A flag of its own besides the pointer, because the status function reads it without holding
    // the operations mutex.
    state.recordingRuns = true;
    recording->start(castcore::nowUs());
    state.engine.addOutput(recording);
    return 0;
}

// Answers 0 when the file was written whole, 1 when there was no recording, and 2 when finishing
// failed. The state is cleared before finishing, so a new recording can start even after a 2.
int NDBroadcast::stopRecord()
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    castcore::BroadcastState &state = *m_pState;
    if (!state.recording) {
        line("no recording to stop");
        return 1;
    }
    // Removed from the engine first, so that it is no longer among the engine's outputs when it is
    // finished.
    state.engine.removeOutput(state.recording);
    const std::shared_ptr<CastOutput> recording = std::move(state.recording);
    state.recordingRuns = false;
    if (!recording->finish()) {
        line("the recording could not be finished");
        return 2;
    }
    line("the recording is finished");
    return 0;
}

void NDBroadcast::setSpeakerById(const char *id)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    m_pState->engine.sound().setSpeaker(choice(id, true));
}

void NDBroadcast::setSpeakerByName(const char *name)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    m_pState->engine.sound().setSpeaker(choice(name, false));
}

void NDBroadcast::setMicrophoneById(const char *id)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    m_pState->engine.sound().setMicrophone(choice(id, true));
}

void NDBroadcast::setMicrophoneByName(const char *name)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    m_pState->engine.sound().setMicrophone(choice(name, false));
}

void NDBroadcast::setMicrophoneGain(float gain)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    // Tested before the clamping, because fmax() ignores a NaN and would turn it into 0, silencing
    // the microphone.
    if (!std::isfinite(gain)) {
        line("the microphone gain is no number: left as it was");
        return;
    }
    // 12.5 becomes 10 and -1 becomes 0; a value within the range passes unchanged and without a
    // log line.
    const float kept = std::fmin(std::fmax(gain, 0.0f), 10.0f);
    if (kept != gain)
        line("the microphone gain %g is out of range (0..10): taking %g", double(gain), double(kept));
    m_pState->engine.sound().setGain(kept);
}

// False means that the mixer is not running and the mute setting was left as it was.
bool NDBroadcast::muteMic(bool mute)
{
    std::lock_guard<std::mutex> lock(m_pState->operations);
    castcore::SoundMixer &sound = m_pState->engine.sound();
    if (!sound.running())
        return false;
    sound.setMuted(mute);
    line(mute ? "the microphone is muted" : "the microphone is heard");
    return true;
}
