// The frame record.
#include "kxvideoframe.h"

#include <algorithm>
#include <cstring>

namespace {
// Guards each public access by plane number, so a wrong number never indexes the arrays.
bool validPlane(int plane)
{
    return plane >= 0 && plane < 3;
}
} // namespace

KXVideoFrame::KXVideoFrame(int width, int height, int strideY, int strideU, int strideV)
{
    allocate(width, height, strideY, strideU, strideV);
}

KXVideoFrame::KXVideoFrame(const KXVideoFrame &other)
{
    *this = other;
}

// Both records have the same plane sizes after allocate(), so copyTo() copies each plane whole.
// Assigning frames of unchanged geometry reuses the buffers.
KXVideoFrame &KXVideoFrame::operator=(const KXVideoFrame &other)
{
    if (this == &other)
        return *this;
    allocate(other.m_width, other.m_height, other.m_strides[0], other.m_strides[1], other.m_strides[2]);
    other.copyTo(*this);
    return *this;
}

// New planes are not cleared, and kept ones still hold their old bytes, so the caller has to fill
// them.
void KXVideoFrame::allocate(int width, int height, int strideY, int strideU, int strideV)
{
    if (width < 0 || height < 0 || strideY < 0 || strideU < 0 || strideV < 0) {
        *this = KXVideoFrame();
        return;
    }
    m_width = width;
    m_height = height;
    m_strides[0] = strideY;
    m_strides[1] = strideU;
    m_strides[2] = strideV;
    const std::size_t rows = static_cast<std::size_t>(height);
    // The product is formed before halving: stride 161 and height 5 give 161 * 5 / 2 = 402 bytes.
    // A 640x480 frame with strides 640, 320 and 320 takes 307200, 76800 and 76800.
    const std::size_t sizes[kPlanes] = {static_cast<std::size_t>(strideY) * rows,
                                        static_cast<std::size_t>(strideU) * rows / 2,
                                        static_cast<std::size_t>(strideV) * rows / 2};
    for (int plane = 0; plane < kPlanes; ++plane) {
        // The pointer is tested as well as the size, because a moved-from record keeps its sizes
        // but has lost its planes.
        if (m_planes[plane] && m_sizes[plane] == sizes[plane])
            continue;
        m_planes[plane].reset(sizes[plane] ? new unsigned char[sizes[plane]] : nullptr);
        m_sizes[plane] = sizes[plane];
    }
}

int KXVideoFrame::stride(int plane) const
{
    return validPlane(plane) ? m_strides[plane] : -1;
}

const unsigned char *KXVideoFrame::buffer(int plane) const
{
    return validPlane(plane) ? m_planes[plane].get() : nullptr;
}

std::size_t KXVideoFrame::planeSize(int plane) const
{
    return validPlane(plane) ? m_sizes[plane] : 0;
}

// The plane number is checked before the length, so a wrong plane gives -1 even for a length of 0.
// A shorter source leaves the rest of the plane unchanged.
int KXVideoFrame::copyPlane(int plane, const void *source, std::size_t length)
{
    if (!validPlane(plane))
        return -1;
    if (length == 0)
        return 0;
    if (!source || length > m_sizes[plane])
        return -1;
    std::memcpy(m_planes[plane].get(), source, length);
    return 0;
}

int KXVideoFrame::copyTo(KXVideoFrame &destination) const
{
    for (int plane = 0; plane < kPlanes; ++plane) {
        // The smaller size bounds the copy, so differing planes are neither overread nor overrun.
        const std::size_t length = std::min(m_sizes[plane], destination.m_sizes[plane]);
        if (length)
            std::memcpy(destination.m_planes[plane].get(), m_planes[plane].get(), length);
    }
    return 0;
}

// Compares the strides too: equal width and height alone do not make the plane sizes equal.
bool KXVideoFrame::sameGeometry(const KXVideoFrame &other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_strides[0] == other.m_strides[0] &&
           m_strides[1] == other.m_strides[1] && m_strides[2] == other.m_strides[2];
}
