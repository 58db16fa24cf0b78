// Frames of known colours for the video widget's tests, and the widget's picture read back.
#pragma once

#include "kxvideoframe.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace videotest {

struct YuvColour
{
    unsigned char y, u, v;
};
// BT.601 limited range.
constexpr YuvColour kRed{81, 90, 240};
constexpr YuvColour kGreen{145, 54, 34};
constexpr YuvColour kBlue{41, 240, 110};
constexpr YuvColour kWhite{235, 128, 128};
constexpr YuvColour kBlack{16, 128, 128};

// A frame of one colour; the bytes beyond the width of each row are `padding`.
KXVideoFrame solidFrame(int width, int height, int strideY, int strideU, int strideV, YuvColour colour,
                        YuvColour padding = kWhite);
// A frame whose quadrants are red (top left), green (top right), blue (bottom left) and white.
KXVideoFrame quadrantFrame(int width, int height);
// A frame of `colour` with bands of `band` at the left and right edge, each an eighth of the width.
KXVideoFrame bandedFrame(int width, int height, YuvColour colour, YuvColour band);

// Whether two colours are within a tolerance in each of red, green and blue.
bool nearColour(const QColor &got, const QColor &want, int tolerance = 48);
// The picture under the test's gallery folder (TAVORA_GALLERY_DIR, else "gallery" in the working folder).
bool saveToGallery(const QImage &image, const QString &name);

} // namespace videotest
