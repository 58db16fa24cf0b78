// Screen pictures of any size and pixel format scaled into a 4:2:0 picture of one size: whole,
// their proportions kept, black around them when those differ.
#pragma once

#include "ffmpeg.h"
#include "streamsettings.h"

#include <castcore/castcore_global.h>

namespace castcore {

// Where a picture of width x height goes in an output of outWidth x outHeight: the whole output
// when the proportions agree within 1 %, else the largest rectangle of the picture's proportions,
// centred, its corners on even pixels.
CASTCORE_EXPORT CaptureArea fitInto(int width, int height, int outWidth, int outHeight);

class CASTCORE_EXPORT PictureScaler
{
public:
    PictureScaler() = default;
    ~PictureScaler();
    PictureScaler(const PictureScaler &) = delete;
    PictureScaler &operator=(const PictureScaler &) = delete;

    // Scales the picture into out (yuv420p, its size fixed), which it makes writable first.
    bool scale(const AVFrame &picture, AVFrame *out);

private:
    SwsContext *m_scaler = nullptr;
    int m_sourceWidth = 0;  // the pictures the scaler was made for
    int m_sourceHeight = 0;
    int m_sourceFormat = -1;
    CaptureArea m_target;   // where they go in the output
};

} // namespace castcore
