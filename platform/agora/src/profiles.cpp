// The profile tables.
#include "profiles.h"

#include <utility>

namespace rtclayer {

namespace {
// Turns profile numbers into video sizes and rates or audio channel counts and bitrates. Video
// numbers are looked up in a constant table and audio numbers in a switch; both return false for
// an unknown number and then leave *out as it was.
struct VideoRow
{
    int profile;
    VideoProfile value;
};

// Values run width, height, fps, kbps. The numbers have gaps, so rows are found by search, not by
// index.
constexpr VideoRow kVideo[] = {
    {0, {160, 120, 15, 65}},     {2, {120, 120, 15, 50}},     {10, {320, 180, 15, 140}},
    {12, {180, 180, 15, 100}},   {13, {240, 180, 15, 120}},   {20, {320, 240, 15, 200}},
    {22, {240, 240, 15, 140}},   {23, {424, 240, 15, 220}},   {30, {640, 360, 15, 400}},
    {32, {360, 360, 15, 260}},   {33, {640, 360, 30, 600}},   {35, {360, 360, 30, 400}},
    {36, {480, 360, 15, 320}},   {37, {480, 360, 30, 490}},   {40, {640, 480, 15, 500}},
    {42, {480, 480, 15, 400}},   {43, {640, 480, 30, 750}},   {45, {480, 480, 30, 600}},
    {47, {848, 480, 15, 610}},   {48, {848, 480, 30, 930}},   {50, {1280, 720, 15, 1130}},
    {52, {1280, 720, 30, 1710}}, {54, {960, 720, 15, 910}},   {55, {960, 720, 30, 1380}},
    {60, {1920, 1080, 15, 2080}}, {62, {1920, 1080, 30, 3150}},
};
} // namespace

bool videoProfile(int profile, bool swapWidthAndHeight, VideoProfile *out)
{
    for (const VideoRow &row : kVideo) {
        if (row.profile != profile)
            continue;
        *out = row.value;
        // Swaps the caller's copy, not the table: profile 30 becomes 360x640, still 15 fps and 400
        // kbps.
        if (swapWidthAndHeight)
            std::swap(out->width, out->height);
        return true;
    }
    return false;
}

bool audioProfile(int profile, AudioProfile *out)
{
    switch (profile) {
    case 0: *out = {1, 32}; return true;
    case 1: *out = {1, 18}; return true;
    case 2: *out = {1, 48}; return true;
    case 3: *out = {2, 56}; return true;
    case 4: *out = {1, 128}; return true;
    case 5: *out = {2, 192}; return true;
    default: return false;
    }
}

} // namespace rtclayer
