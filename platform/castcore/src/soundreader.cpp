// Reading a sound-server source through the codec library's PulseAudio input.
#include "soundreader.h"

#include "ffmpeg.h"
#include "layerlog.h"
#include "mediaframes.h"

namespace castcore {
namespace {

// Keeps one sound source flowing into the sample queue, and reopens it after a failure. start()
// gives the thread its own copy of the choice; run() resolves it to a source, opens it and pushes
// packets until an error or stop(). The stop flag ends the loops, interrupts a blocking codec call
// and cuts short the wait between attempts. The delivering flag tells the mixer whether a source
// is open and being read.
constexpr int kRetryMs = 2000;
// 20 ms fragments: the mixer runs 60 ms behind the clock, so two fragments are always there.
constexpr int kFragmentBytes = kMixRate / 50 * kMixChannels * 2;

} // namespace

SoundReader::SoundReader(Role role)
    : m_role(role)
    , m_fifo(kMixRate) // a second at most
{
}

SoundReader::~SoundReader()
{
    stop();
}

const char *SoundReader::roleName() const
{
    return m_role == Role::Microphone ? "microphone" : "speaker";
}

void SoundReader::start(const DeviceChoice &choice)
{
    stop();
    m_stop = false;
    // Done while no thread runs, so no samples of the former device mix with those of the new one.
    m_fifo.clear();
    m_thread = std::thread(&SoundReader::run, this, choice);
}

void SoundReader::stop()
{
    if (!m_thread.joinable())
        return;
    {
        // The flag is atomic, yet it is set under the mutex: otherwise the notify could fall
        // between the check and the sleep in pause(), which would then wait its full time.
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_delivering = false;
}

bool SoundReader::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    // wait_for() returns the predicate's value, so a timeout gives true here and a stop gives
    // false.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

int SoundReader::interrupted(void *reader)
{
    return static_cast<SoundReader *>(reader)->m_stop.load() ? 1 : 0;
}

std::string SoundReader::sourceFor(const DeviceChoice &choice) const
{
    // The server is asked for its devices only when the choice is a description; an id needs no
    // list.
    if (m_role == Role::Microphone)
        return resolveDevice(choice.byId ? std::vector<SoundDevice>{} : soundSources(), choice);
    const std::string sink = resolveDevice(choice.byId ? std::vector<SoundDevice>{} : soundSinks(), choice);
    return monitorOf(sink);
}

AVFormatContext *SoundReader::open(const std::string &source, int *error)
{
    AVFormatContext *context = avformat_alloc_context();
    // Set before the open, so that stop() can also break off a connection attempt that hangs.
    context->interrupt_callback = {&SoundReader::interrupted, this};
    AVDictionary *options = nullptr;
    av_dict_set_int(&options, "sample_rate", kMixRate, 0);
    av_dict_set_int(&options, "channels", kMixChannels, 0);
    av_dict_set_int(&options, "fragment_size", kFragmentBytes, 0);
    av_dict_set(&options, "name", "castcore", 0);
    av_dict_set(&options, "stream_name", roleName(), 0);
    *error = avformat_open_input(&context, source.empty() ? "default" : source.c_str(), av_find_input_format("pulse"), &options);
    av_dict_free(&options);
    return *error < 0 ? nullptr : context;
}

void SoundReader::run(DeviceChoice choice)
{
    // One line is logged for a row of failed attempts, not one every 2 s; a successful open arms
    // it again.
    bool toldFailure = false;
    PacketPtr packet(av_packet_alloc());
    while (!m_stop) {
        // Resolved anew in each round, so a device that appears later is found by its description.
        const std::string source = sourceFor(choice);
        int error = 0;
        AVFormatContext *context = open(source, &error);
        if (!context && !source.empty() && !m_stop) {
            layerlog::line("the %s \"%s\" cannot be opened (%s): taking the default one", roleName(), source.c_str(),
                           errorText(error).c_str());
            context = open(std::string(), &error);
        }
        if (!context) {
            if (!toldFailure && !m_stop)
                layerlog::line("no %s sound from the sound server (%s): silence in its place", roleName(), errorText(error).c_str());
            toldFailure = true;
            if (!pause(kRetryMs))
                break;
            continue;
        }
        layerlog::line("%s sound from \"%s\"", roleName(), source.empty() ? "the default device" : source.c_str());
        toldFailure = false;
        m_delivering = true;
        while (!m_stop) {
            error = av_read_frame(context, packet.get());
            if (error < 0)
                break;
            // The queue counts frames, not bytes: with two channels a frame has 4 bytes, so 3840
            // bytes are 960 frames.
            m_fifo.push(reinterpret_cast<const std::int16_t *>(packet->data), packet->size / (2 * kMixChannels));
            av_packet_unref(packet.get());
        }
        m_delivering = false;
        avformat_close_input(&context);
        if (m_stop)
            break;
        layerlog::line("the %s sound ended (%s)", roleName(), errorText(error).c_str());
        // Waits after a lost source as well, so that a source that opens and fails at once does
        // not make the loop spin.
        if (!pause(kRetryMs))
            break;
    }
}

} // namespace castcore
