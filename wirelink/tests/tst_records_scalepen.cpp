// Rescaling an element from the surface it was drawn on to another surface's size.
//
// Also built with AddressSanitizer (wirelink/fuzz, the clang build).
#include <wirelink/scalepen.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<device_struct> strokeOn(int width, int height)
{
    auto stroke = std::make_unique<device_struct>();
    stroke->type = ElementPencil;
    stroke->width = width;
    stroke->height = height;
    stroke->line_width = 3.0;
    stroke->points = {{10.0, 20.0, 2.5f, 1234}, {0.7, 0.7, 3.0f, 1250}, {747.9, 419.9, 1.0f, 1266}};
    return stroke;
}

} // namespace

TEST(ScalePen, AStrokeTakesTheNewSurfaceInWholePixels)
{
    std::unique_ptr<device_struct> stroke = strokeOn(748, 420);
    ASSERT_EQ(scalePen(stroke.get(), 1496, 840), stroke.get());
    EXPECT_DOUBLE_EQ(stroke->line_width, 6.0);
    struct Expected
    {
        double x, y;
        float pressure;
        qint64 time;
    };
    const Expected expected[] = {
        {20.0, 40.0, 2.5f, 1234},
        {1.0, 1.0, 3.0f, 1250}, // 0.7 px doubled is 1.4, truncated
        {1495.0, 839.0, 1.0f, 1266},
    };
    ASSERT_EQ(stroke->points.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stroke->points.at(i).x, expected[i].x) << i;
        EXPECT_EQ(stroke->points.at(i).y, expected[i].y) << i;
        EXPECT_EQ(stroke->points.at(i).pressure, expected[i].pressure) << i;
        EXPECT_EQ(stroke->points.at(i).time, expected[i].time) << i;
    }
    // Scaled once, right before it is drawn: the size it was drawn at stays.
    EXPECT_EQ(stroke->width, 748);
    EXPECT_EQ(stroke->height, 420);

    // Down, and to another aspect: each axis by its own ratio.
    std::unique_ptr<device_struct> down = strokeOn(748, 420);
    scalePen(down.get(), 374, 840);
    EXPECT_DOUBLE_EQ(down->line_width, 1.5);
    EXPECT_EQ(down->points.at(0).x, 5.0);
    EXPECT_EQ(down->points.at(0).y, 40.0);
    EXPECT_EQ(down->points.at(2).x, 373.0); // 373.95
}

TEST(ScalePen, ATextScalesItsPointSizeAndItsBox)
{
    text_struct text;
    text.type = ElementText;
    text.width = 800;
    text.height = 600;
    text.font.setPointSize(12);
    text.rect = QRect(QPoint(100, 50), QPoint(159, 79));
    text.content = QStringLiteral("Hi");
    ASSERT_EQ(scalePen(&text, 400, 300), &text);
    EXPECT_DOUBLE_EQ(text.font.pointSizeF(), 6.0);
    EXPECT_EQ(text.font.styleHint(), QFont::SansSerif);
    EXPECT_TRUE(text.font.styleStrategy() & QFont::NoAntialias);
    EXPECT_EQ(text.rect.topLeft(), QPoint(50, 25));
    EXPECT_EQ(text.rect.bottomRight(), QPoint(79, 39)); // 159 / 2 and 79 / 2, truncated
    EXPECT_EQ(text.content, QStringLiteral("Hi"));
    EXPECT_EQ(text.width, 800);

    // A font sized in pixels has no point size to scale and keeps its pixels.
    text_struct pixels;
    pixels.type = ElementText;
    pixels.width = 800;
    pixels.height = 600;
    pixels.font.setPixelSize(20);
    scalePen(&pixels, 400, 300);
    EXPECT_EQ(pixels.font.pixelSize(), 20);
}

TEST(ScalePen, NothingForAnElementOfNoSize)
{
    struct Case
    {
        int width, height;
    };
    for (const Case c : {Case{0, 420}, Case{748, 0}, Case{0, 0}}) {
        std::unique_ptr<device_struct> stroke = strokeOn(c.width, c.height);
        EXPECT_EQ(scalePen(stroke.get(), 1496, 840), nullptr) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(stroke->line_width, 3.0);
        EXPECT_EQ(stroke->points.at(0).x, 10.0);
    }
    text_struct text;
    text.type = ElementText;
    text.font.setPointSize(12);
    EXPECT_EQ(scalePen(&text, 400, 300), nullptr);
    EXPECT_EQ(text.font.pointSize(), 12);
    EXPECT_EQ(scalePen(nullptr, 400, 300), nullptr);
}

TEST(ScalePen, AClearAndRecordsOfAnotherKindKeepWhatTheyHave)
{
    device_struct clear;
    clear.type = ElementClear;
    clear.width = 748;
    clear.height = 420;
    ASSERT_EQ(scalePen(&clear, 1496, 840), &clear);
    EXPECT_TRUE(clear.points.isEmpty());
    EXPECT_EQ(clear.line_width, 0.0);

    // A stroke record that says it is a text has no text part to scale; nothing is read as one.
    std::unique_ptr<device_struct> textKinded = strokeOn(748, 420);
    textKinded->type = ElementText;
    ASSERT_EQ(scalePen(textKinded.get(), 1496, 840), textKinded.get());
    EXPECT_EQ(textKinded->points.at(0).x, 10.0);
}
