// The status record of a running stream: twelve 32-bit values (48 bytes), handed out by value
// once a second on a thread of the library.
#pragma once

#include <cstdint>

struct NDStreamStatus
{
    // Value 0, flags by byte: byte 0 (the low byte) is 1 while the stream is connected to the
    // server (header sent, no write failed), else 0; byte 1 is 1 while a recording runs; byte 2
    // is the sound of the stream: 0 none yet, 1 from the sound server, 2 synthetic (no server).
    std::uint32_t state = 0;
    std::uint32_t elapsedSeconds = 0;    // value 1: seconds since the stream was started
    std::uint32_t framesCaptured = 0;    // value 2: pictures taken from the screen in the last second
    std::uint32_t framesSent = 0;        // value 3: video frames written to the connection in the last second
    std::uint32_t bytesPerSecond = 0;    // value 4: bytes written to the connection in the last second
    std::uint32_t totalKilobytes = 0;    // value 5: KiB written to the connection since the start
    std::uint32_t framesDropped = 0;     // value 6: video frames dropped in the last second (encoder or connection behind)
    std::uint32_t queuedMilliseconds = 0; // value 7: encoded media waiting for the connection, in ms
    std::uint32_t outputWidth = 0;       // value 8: the stream's picture size
    std::uint32_t outputHeight = 0;      // value 9
    std::uint32_t frameRate = 0;         // value 10: the stream's frame rate
    std::uint32_t bitRateKbps = 0;       // value 11: the stream's video plus audio bit rate, kbit/s

    static constexpr std::uint32_t kConnected = 0x1;
    bool connected() const { return (state & 0xffu) == kConnected; }
};

static_assert(sizeof(NDStreamStatus) == 48, "twelve 32-bit values");
