// The sample queue between a sound reader and the mixer.
#include "samplefifo.h"

#include "mediaframes.h"

#include <algorithm>

namespace castcore {

// When the queue overflows, the oldest samples go, so the newest sound is kept. With a limit of
// 4800 frames, 4700 queued and 480 pushed, the first 380 are lost.
void SampleFifo::push(const std::int16_t *samples, int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.insert(m_samples.end(), samples, samples + std::size_t(frames) * kMixChannels);
    const std::size_t limit = std::size_t(m_maxFrames) * kMixChannels;
    if (m_samples.size() > limit)
        m_samples.erase(m_samples.begin(), m_samples.begin() + std::ptrdiff_t(m_samples.size() - limit));
}

// Takes the oldest frames and may return fewer than asked for; the rest of out is then left
// untouched, for the caller to handle.
int SampleFifo::take(std::int16_t *out, int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int taken = std::min(frames, int(m_samples.size() / kMixChannels));
    const auto end = m_samples.begin() + std::ptrdiff_t(taken) * kMixChannels;
    std::copy(m_samples.begin(), end, out);
    m_samples.erase(m_samples.begin(), end);
    return taken;
}

// Keeps the newest keepFrames and drops older ones; a shorter queue stays as it is.
void SampleFifo::trim(int keepFrames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::size_t keep = std::size_t(keepFrames) * kMixChannels;
    if (m_samples.size() > keep)
        m_samples.erase(m_samples.begin(), m_samples.begin() + std::ptrdiff_t(m_samples.size() - keep));
}

int SampleFifo::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_samples.size() / kMixChannels);
}

void SampleFifo::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.clear();
}

} // namespace castcore
