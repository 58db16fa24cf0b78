// The frame record: plane sizes, bounded copies, and copies that own their planes.
#include "kxvideoframe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Checks a frame of three planes, numbered 0 to 2, whose sizes follow from their strides and the
// height. The tests fill planes through copyPlane or copyTo, which return 0 on success, and read
// them back through buffer. Each test builds its own frames, so they share no state and can run in
// any order.
TEST(VideoFrameRecord, PlaneSizesFromStridesAndHeight)
{
    struct Case
    {
        int width, height, strideY, strideU, strideV;
        std::size_t y, u, v;
        bool empty;
    };
    // The half is taken after multiplying: 176 * 181 / 2 = 15928, while 176 * 90 would give 15840.
    const Case cases[] = {
        {320, 180, 320, 160, 160, 57600, 14400, 14400, false},
        {321, 181, 352, 176, 192, 63712, 15928, 17376, false},   // odd height: half rounded down
        {0, 180, 0, 0, 0, 0, 0, 0, true},
        {320, 0, 320, 160, 160, 0, 0, 0, true},
        {-1, 180, 320, 160, 160, 0, 0, 0, true},                 // nonsense leaves no planes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const KXVideoFrame frame(c.width, c.height, c.strideY, c.strideU, c.strideV);
        EXPECT_EQ(frame.planeSize(0), c.y);
        EXPECT_EQ(frame.planeSize(1), c.u);
        EXPECT_EQ(frame.planeSize(2), c.v);
        EXPECT_EQ(frame.isEmpty(), c.empty);
        EXPECT_EQ(frame.buffer(0) != nullptr, c.y > 0);
    }
    const KXVideoFrame none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.buffer(0), nullptr);
    EXPECT_EQ(none.stride(1), 0);
}

TEST(VideoFrameRecord, OtherPlaneNumbers)
{
    KXVideoFrame frame(4, 2, 4, 2, 2);
    const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The numbers just outside 0 to 2, and one further off. The source and length are valid, so
    // only the plane number can cause the refusal.
    for (int plane : {-1, 3, 7}) {
        EXPECT_EQ(frame.stride(plane), -1);
        EXPECT_EQ(frame.buffer(plane), nullptr);
        EXPECT_EQ(frame.planeSize(plane), 0u);
        EXPECT_EQ(frame.copyPlane(plane, bytes, 1), -1);
    }
}

TEST(VideoFrameRecord, CopyPlaneStaysInsideThePlane)
{
    // Planes of 8, 2 and 2 bytes.
    KXVideoFrame frame(4, 2, 4, 2, 2);
    const unsigned char bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(frame.copyPlane(0, bytes, 8), 0);
    EXPECT_EQ(std::memcmp(frame.buffer(0), bytes, 8), 0);
    // The source has 16 bytes, so the plane's 8 are the limit being tested.
    EXPECT_EQ(frame.copyPlane(0, bytes, 9), -1) << "more than the plane holds";
    EXPECT_EQ(frame.copyPlane(1, nullptr, 2), -1);
    EXPECT_EQ(frame.copyPlane(1, nullptr, 0), 0) << "nothing to copy";
    EXPECT_EQ(frame.copyPlane(2, bytes + 8, 2), 0);
    EXPECT_EQ(frame.buffer(2)[1], 10);
}

TEST(VideoFrameRecord, CopiesOwnTheirPlanes)
{
    auto source = std::make_unique<KXVideoFrame>(8, 4, 8, 4, 4);
    std::vector<unsigned char> y(32, 7), u(8, 9), v(8, 11);
    source->copyPlane(0, y.data(), y.size());
    source->copyPlane(1, u.data(), u.size());
    source->copyPlane(2, v.data(), v.size());

    KXVideoFrame copied(*source);
    // Starts with planes of 4, 1 and 1 bytes, so the assignment has to replace them with larger
    // ones for index 31 to exist.
    KXVideoFrame assigned(2, 2, 2, 1, 1);
    assigned = *source;
    KXVideoFrame moved{KXVideoFrame(*source)};
    const unsigned char *sourceY = source->buffer(0);
    // Destroyed before the checks, so a copy that shared its planes would be left pointing at
    // freed memory. sourceY is only compared, never read through.
    source.reset();
    for (const KXVideoFrame *frame : {&copied, &assigned, &moved}) {
        EXPECT_NE(frame->buffer(0), sourceY);
        EXPECT_EQ(frame->width(), 8);
        EXPECT_EQ(frame->stride(1), 4);
        EXPECT_EQ(frame->buffer(0)[31], 7);
        EXPECT_EQ(frame->buffer(1)[7], 9);
        EXPECT_EQ(frame->buffer(2)[0], 11);
    }
}

TEST(VideoFrameRecord, CopyToAsFarAsBothPlanesReach)
{
    KXVideoFrame big(8, 4, 8, 4, 4);
    std::vector<unsigned char> y(32, 3);
    big.copyPlane(0, y.data(), y.size());
    KXVideoFrame small(4, 2, 4, 2, 2);
    // Unlike copyPlane, a destination that is too small is no error: 8 of the 32 bytes go over.
    EXPECT_EQ(big.copyTo(small), 0);
    EXPECT_EQ(small.buffer(0)[7], 3);
    EXPECT_EQ(small.copyTo(big), 0);   // a smaller source fills the start only
    EXPECT_EQ(big.buffer(0)[31], 3);
}
