// Row-by-row comparison of two frames; a changed row is narrowed to its first and last changed pixel.
#include "frame_diff.h"

#include <cstring>

namespace cefimpl {

QVector<QRect> changedRects(const QImage &previous, const QImage &current, int maxRects)
{
    QVector<QRect> rects;
    if (previous.size() != current.size() || previous.format() != current.format()) {
        rects.append(current.rect());
        return rects;
    }
    const int w = current.width();
    const int h = current.height();
    const size_t rowBytes = size_t(w) * 4;
    int bandTop = -1, bandLeft = w, bandRight = -1;
    auto closeBand = [&](int bottom) {
        if (bandTop >= 0)
            rects.append(QRect(bandLeft, bandTop, bandRight - bandLeft + 1, bottom - bandTop));
        bandTop = -1;
        bandLeft = w;
        bandRight = -1;
    };
    for (int y = 0; y < h; ++y) {
        const auto *a = reinterpret_cast<const quint32 *>(previous.constScanLine(y));
        const auto *b = reinterpret_cast<const quint32 *>(current.constScanLine(y));
        if (std::memcmp(a, b, rowBytes) == 0) {
            closeBand(y);
            continue;
        }
        int left = 0;
        while (a[left] == b[left])
            ++left;
        int right = w - 1;
        while (a[right] == b[right])
            --right;
        if (bandTop < 0)
            bandTop = y;
        bandLeft = qMin(bandLeft, left);
        bandRight = qMax(bandRight, right);
    }
    closeBand(h);
    if (rects.size() > maxRects) {
        QRect all;
        for (const QRect &r : rects)
            all |= r;
        rects = {all};
    }
    return rects;
}

} // namespace cefimpl
