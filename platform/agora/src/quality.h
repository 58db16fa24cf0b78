// Pure rules of the engine's statistics: RTP sequence bookkeeping, loss and round trip to a
// quality number, levels to volumes and the volume indicator's smoothing.
#pragma once

#include <agora/types.h>

#include <cstdint>

namespace rtclayer {

// Counts packets against the RTP sequence numbers of one stream (16-bit, wrapping). A jump of
// more than 3000 starts the count afresh (a new sender behind the same uid).
class AGORA_API SequenceTracker
{
public:
    void add(uint16_t sequence);
    // Packets expected and received since the last take, and starts a new period.
    void take(uint32_t *expected, uint32_t *received);
    bool any() const { return m_started; }

private:
    bool m_started = false;
    uint32_t m_highest = 0;        // extended highest sequence number
    uint32_t m_periodBase = 0;     // extended number expected first in this period
    uint32_t m_received = 0;
};

// Percent lost in a period, 0 to 100; 0 when nothing was expected.
AGORA_API int lossPercent(uint32_t expected, uint32_t received);

// QUALITY_* from a loss share in percent and a round trip in ms (negative: not known).
// Nothing heard at all is QUALITY_DOWN; known is QUALITY_UNKNOWN only without any data.
AGORA_API int qualityOf(int lossPercent, int rttMs);

// A level in dB (full scale 0) as a volume 0 to 255.
AGORA_API unsigned int volumeFromDb(double db);

// The indicator's smoothing: smooth 0 (slow) to 10 (the latest reading as it is).
AGORA_API unsigned int smoothVolume(unsigned int previous, unsigned int reading, int smooth);

// Volumes of several speakers mixed (linear amplitudes added, at most 255).
AGORA_API unsigned int mixVolumes(const unsigned int *volumes, unsigned int count);

} // namespace rtclayer
