// The statistics' rules.
#include "quality.h"

#include <algorithm>
#include <cmath>

namespace rtclayer {

// Computes packet loss, a quality number and speaker volumes from raw readings. SequenceTracker
// gathers packets through add(), and take() closes a period with the expected and received counts
// that lossPercent takes. The other functions keep no state.
void SequenceTracker::add(uint16_t sequence)
{
    if (!m_started) {
        m_started = true;
        m_highest = sequence;
        m_periodBase = sequence;
        m_received = 1;
        return;
    }
    const uint16_t highestLow = static_cast<uint16_t>(m_highest & 0xffff);
    // The signed 16-bit difference survives the wrap: from 65535 to 1 gives 2, so m_highest
    // becomes 65537.
    const int16_t delta = static_cast<int16_t>(static_cast<uint16_t>(sequence - highestLow));
    if (delta > 3000 || delta < -3000) {
        m_highest = sequence;
        m_periodBase = sequence;
        m_received = 1;
        return;
    }
    if (delta > 0)
        m_highest += static_cast<uint32_t>(delta);
    ++m_received;   // late and duplicate packets count as received
}

void SequenceTracker::take(uint32_t *expected, uint32_t *received)
{
    if (!m_started) {
        *expected = 0;
        *received = 0;
        return;
    }
    *expected = m_highest + 1 - m_periodBase;
    *received = std::min(m_received, *expected);
    // After 10, 11 and 13, take() gives 4 expected and 3 received, and the next period begins at
    // 14.
    m_periodBase = m_highest + 1;
    m_received = 0;
}

int lossPercent(uint32_t expected, uint32_t received)
{
    if (expected == 0)
        return 0;
    const uint32_t lost = expected > received ? expected - received : 0;
    // Adding half of expected rounds to nearest: 1 lost of 8 gives 104 / 8 = 13.
    return static_cast<int>((lost * 100 + expected / 2) / expected);
}

int qualityOf(int loss, int rttMs)
{
    if (loss >= 100)
        return 6;   // down
    int quality = 1;
    if (loss > 30)
        quality = 5;
    else if (loss > 15)
        quality = 4;
    else if (loss > 5)
        quality = 3;
    else if (loss > 1)
        quality = 2;
    // Round trip can only worsen the result: loss 3 gives 2, and 400 ms raises it to 3.
    if (rttMs > 600)
        quality = std::max(quality, 4);
    else if (rttMs > 300)
        quality = std::max(quality, 3);
    else if (rttMs > 150)
        quality = std::max(quality, 2);
    return quality;
}

unsigned int volumeFromDb(double db)
{
    if (!std::isfinite(db) || db < -90.0)
        return 0;
    // Levels above full scale count as 0 dB; -6 dB gives about 0.501, so volume 128.
    const double amplitude = std::pow(10.0, std::min(db, 0.0) / 20.0);
    return static_cast<unsigned int>(std::lround(amplitude * 255.0));
}

unsigned int smoothVolume(unsigned int previous, unsigned int reading, int smooth)
{
    smooth = std::clamp(smooth, 0, 10);
    // Smooth 0 moves a eleventh of the way: from 100 towards 210 gives 110.
    const double weight = (smooth + 1) / 11.0;
    const double value = previous + (static_cast<double>(reading) - previous) * weight;
    return static_cast<unsigned int>(std::lround(std::clamp(value, 0.0, 255.0)));
}

unsigned int mixVolumes(const unsigned int *volumes, unsigned int count)
{
    unsigned int sum = 0;
    for (unsigned int i = 0; i < count; ++i)
        sum += volumes[i];
    return std::min(sum, 255u);
}

} // namespace rtclayer
