// The sizes and rates of the video profiles, and the audio profiles' coding.
#pragma once

#include <agora/types.h>

namespace rtclayer {

struct VideoProfile
{
    int width;
    int height;
    int fps;
    int kbps;
};

struct AudioProfile
{
    int channels;
    int kbps;
};

// False for a number the table does not know.
AGORA_API bool videoProfile(int profile, bool swapWidthAndHeight, VideoProfile *out);
AGORA_API bool audioProfile(int profile, AudioProfile *out);

} // namespace rtclayer
