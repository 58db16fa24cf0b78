// What travels from the capture to the outputs: screen pictures and blocks of mixed sound, each
// stamped with the layer's clock and shared, read-only, by every output.
#pragma once

#include "ffmpeg.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace castcore {

// The mixed sound's one format: 48000 Hz, two channels, signed 16-bit samples, interleaved.
constexpr int kMixRate = 48000;
constexpr int kMixChannels = 2;

struct VideoFrame
{
    FramePtr frame;               // BGR0 (or what the display gives), the capture area's size
    std::int64_t timeUs = 0;      // when it was taken
};
using VideoFrameRef = std::shared_ptr<const VideoFrame>;

struct AudioBlock
{
    std::vector<std::int16_t> samples; // interleaved, kMixChannels a frame
    std::int64_t timeUs = 0;           // the time of the first sample
    int frames() const { return int(samples.size() / kMixChannels); }
};
using AudioBlockRef = std::shared_ptr<const AudioBlock>;

} // namespace castcore
