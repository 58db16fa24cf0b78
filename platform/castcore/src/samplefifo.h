// Sound samples between a reader thread and the mixer: interleaved 16-bit frames of the mix
// format, at most a given number; the oldest go when more come.
#pragma once

#include <castcore/castcore_global.h>

#include <cstdint>
#include <deque>
#include <mutex>

namespace castcore {

class CASTCORE_EXPORT SampleFifo
{
public:
    explicit SampleFifo(int maxFrames) : m_maxFrames(maxFrames) {}

    void push(const std::int16_t *samples, int frames);
    // Up to frames frames into out; the number taken.
    int take(std::int16_t *out, int frames);
    // Drops the oldest frames beyond keepFrames.
    void trim(int keepFrames);
    int frames() const;
    void clear();

private:
    const int m_maxFrames;
    mutable std::mutex m_mutex;
    std::deque<std::int16_t> m_samples; // guarded by m_mutex
};

} // namespace castcore
