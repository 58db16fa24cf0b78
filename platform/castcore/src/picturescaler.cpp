// Scaling screen pictures into the encoders' size.
#include "picturescaler.h"

#include <algorithm>
#include <cstdlib>

namespace castcore {

// Proportions are compared by cross products in 64 bits, without rounding. For 1366 x 768 in 1280
// x 720 these are 983520 and 983040, less than 1 % apart, so the whole output is used. Sizes of
// zero or less also return here, before the divisions below.
CaptureArea fitInto(int width, int height, int outWidth, int outHeight)
{
    const long long picture = 1LL * width * outHeight;
    const long long output = 1LL * height * outWidth;
    if (width <= 0 || height <= 0 || std::llabs(picture - output) * 100 <= output)
        return {0, 0, outWidth, outHeight};
    CaptureArea target;
    if (picture > output) { // wider than the output: bars above and below
        // 2560 x 1080 in 1280 x 720 gets the full width and a height of 1280 * 1080 / 2560 = 540,
        // placed at y = 90.
        target.width = outWidth;
        target.height = std::max(2, evenDown(int(1LL * outWidth * height / width)));
    } else {
        target.height = outHeight;
        target.width = std::max(2, evenDown(int(1LL * outHeight * width / height)));
    }
    target.x = evenDown((outWidth - target.width) / 2);
    target.y = evenDown((outHeight - target.height) / 2);
    return target;
}

PictureScaler::~PictureScaler()
{
    sws_freeContext(m_scaler);
}

// The bars are painted only when the source's size or format changes, so the caller has to pass
// the same output picture each time.
bool PictureScaler::scale(const AVFrame &picture, AVFrame *out)
{
    // An encoder may still hold a reference to the last picture's data; writing then goes to a
    // copy.
    if (av_frame_make_writable(out) < 0)
        return false;
    if (picture.width != m_sourceWidth || picture.height != m_sourceHeight || picture.format != m_sourceFormat) {
        m_sourceWidth = picture.width;
        m_sourceHeight = picture.height;
        m_sourceFormat = picture.format;
        m_target = fitInto(picture.width, picture.height, out->width, out->height);
        m_scaler = sws_getCachedContext(m_scaler, picture.width, picture.height, AVPixelFormat(picture.format), m_target.width,
                                        m_target.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // Black (video range) around a picture of other proportions; a copy made writable
        // keeps it.
        for (int row = 0; row < out->height; ++row)
            std::fill_n(out->data[0] + std::ptrdiff_t(row) * out->linesize[0], out->width, std::uint8_t(16));
        // The colour planes have half the width and height, and 128 is their neutral value.
        for (int plane = 1; plane < 3; ++plane)
            for (int row = 0; row < out->height / 2; ++row)
                std::fill_n(out->data[plane] + std::ptrdiff_t(row) * out->linesize[plane], out->width / 2, std::uint8_t(128));
    }
    if (!m_scaler)
        return false;
    // The scaler writes straight into the target rectangle: with y = 90, brightness starts at row
    // 90 and colour at row 45. This halving is why the corners must be even.
    const CaptureArea &t = m_target;
    std::uint8_t *planes[3] = {
        out->data[0] + std::ptrdiff_t(t.y) * out->linesize[0] + t.x,
        out->data[1] + std::ptrdiff_t(t.y / 2) * out->linesize[1] + t.x / 2,
        out->data[2] + std::ptrdiff_t(t.y / 2) * out->linesize[2] + t.x / 2,
    };
    sws_scale(m_scaler, picture.data, picture.linesize, 0, picture.height, planes, out->linesize);
    return true;
}

} // namespace castcore
