// Frames of known colours and the gallery.
#include "videopictures.h"

#include <QDir>

#include <cstring>
#include <vector>

namespace videotest {

namespace {

// Fills the frame from a colour per pixel; padding bytes get the padding colour.
template <class ColourAt>
KXVideoFrame paint(int width, int height, int strideY, int strideU, int strideV, ColourAt colourAt, YuvColour padding)
{
    // The buffers take their sizes from the frame's own planes, so each copy at the end hands over
    // a whole plane.
    KXVideoFrame frame(width, height, strideY, strideU, strideV);
    std::vector<unsigned char> y(frame.planeSize(0)), u(frame.planeSize(1)), v(frame.planeSize(2));
    for (int row = 0; row < height; ++row) {
        // The loop runs to the stride, not the width, so the bytes after the picture are written
        // too: with width 6 and stride 8, columns 6 and 7 get the padding colour.
        for (int column = 0; column < strideY; ++column)
            y[std::size_t(row) * strideY + column] = column < width ? colourAt(column, row).y : padding.y;
    }
    for (int row = 0; row < height / 2; ++row) {
        // Each chroma sample takes the colour of the top left pixel of its 2 x 2 block. Rounding
        // up keeps the last column of an odd width: width 5 gives three samples, from pixel
        // columns 0, 2 and 4.
        for (int column = 0; column < strideU; ++column)
            u[std::size_t(row) * strideU + column] = column < (width + 1) / 2 ? colourAt(column * 2, row * 2).u : padding.u;
        for (int column = 0; column < strideV; ++column)
            v[std::size_t(row) * strideV + column] = column < (width + 1) / 2 ? colourAt(column * 2, row * 2).v : padding.v;
    }
    frame.copyPlane(0, y.data(), y.size());
    frame.copyPlane(1, u.data(), u.size());
    frame.copyPlane(2, v.data(), v.size());
    return frame;
}

} // namespace

KXVideoFrame solidFrame(int width, int height, int strideY, int strideU, int strideV, YuvColour colour, YuvColour padding)
{
    return paint(width, height, strideY, strideU, strideV, [&](int, int) { return colour; }, padding);
}

KXVideoFrame quadrantFrame(int width, int height)
{
    // The luma stride equals the width, so the black padding never shows.
    return paint(width, height, width, width / 2, width / 2,
                 [&](int x, int y) {
                     const bool right = x >= width / 2;
                     const bool bottom = y >= height / 2;
                     return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
                 },
                 kBlack);
}

KXVideoFrame bandedFrame(int width, int height, YuvColour colour, YuvColour band)
{
    // At width 64 the bands are columns 0 to 7 and 56 to 63. Below width 8 the division gives 0
    // and no band is drawn.
    return paint(width, height, width, width / 2, width / 2,
                 [&](int x, int) { return x < width / 8 || x >= width - width / 8 ? band : colour; }, kBlack);
}

bool nearColour(const QColor &got, const QColor &want, int tolerance)
{
    // The limit is inclusive and holds for each channel separately; alpha is not compared.
    return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
           std::abs(got.blue() - want.blue()) <= tolerance;
}

bool saveToGallery(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("TAVORA_GALLERY_DIR", QDir::current().filePath(QStringLiteral("gallery")));
    // mkpath also succeeds when the folder already exists, and if it fails no save is tried.
    return QDir().mkpath(folder) && image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace videotest
