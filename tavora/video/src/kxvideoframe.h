// One decoded YUV 4:2:0 frame in three planes that the record owns: Y, then U and V at half height.
#pragma once

#include <QMetaType>

#include <cstddef>
#include <memory>

// Plane sizes: Y is Y stride x height bytes; U and V are their stride x height / 2 bytes (integer
// division). A copy (also the one the meta-type system makes for a queued signal) owns planes of
// its own with the same contents.
class KXVideoFrame
{
public:
    KXVideoFrame() = default;
    KXVideoFrame(int width, int height, int strideY, int strideU, int strideV);
    KXVideoFrame(const KXVideoFrame &other);
    KXVideoFrame &operator=(const KXVideoFrame &other);
    KXVideoFrame(KXVideoFrame &&other) noexcept = default;
    KXVideoFrame &operator=(KXVideoFrame &&other) noexcept = default;
    ~KXVideoFrame() = default;

    // Records the geometry and gives each plane room for its size; a plane whose size stays the
    // same keeps its buffer. A negative value leaves the record empty, without planes.
    void allocate(int width, int height, int strideY, int strideU, int strideV);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Plane 0 (Y), 1 (U) or 2 (V); -1, null and 0 for any other number.
    int stride(int plane) const;
    const unsigned char *buffer(int plane) const;
    std::size_t planeSize(int plane) const;

    // Copies length bytes into the plane: 0; a length of 0 copies nothing. -1, copying nothing,
    // for another plane number, no source or more bytes than the plane holds.
    int copyPlane(int plane, const void *source, std::size_t length);
    // Copies the three planes into a destination of the same geometry, each as far as both planes
    // reach: 0.
    int copyTo(KXVideoFrame &destination) const;

    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    bool sameGeometry(const KXVideoFrame &other) const;

private:
    static constexpr int kPlanes = 3;

    std::unique_ptr<unsigned char[]> m_planes[kPlanes];
    std::size_t m_sizes[kPlanes] = {0, 0, 0};
    int m_strides[kPlanes] = {0, 0, 0};
    int m_height = 0;
    int m_width = 0;
};

Q_DECLARE_METATYPE(KXVideoFrame)
