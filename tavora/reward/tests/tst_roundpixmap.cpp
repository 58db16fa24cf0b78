// Round pictures: the size, the circle and the picture inside it.
#include <reward/roundpixmap.h>

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

TEST(RoundPixmap, TwiceTheRadiusTheCircleFilledAndTheCornersClear)
{
    QPixmap red(30, 10); // scaled to the square, whatever its ratio
    red.fill(Qt::red);
    for (int radius : {5, 10, 45}) {
        SCOPED_TRACE(radius);
        std::unique_ptr<QPixmap> round(getRoundPixmap(radius, red));
        ASSERT_EQ(round->size(), QSize(2 * radius, 2 * radius));
        const QImage image = round->toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(2 * radius - 1, 2 * radius - 1)), 0);
        if (radius > 2)
            EXPECT_EQ(image.pixelColor(radius, radius), QColor(Qt::red));
    }
    std::unique_ptr<QPixmap> empty(getRoundPixmap(10, QPixmap()));
    EXPECT_EQ(empty->size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(empty->toImage().pixel(10, 10)), 0);
    std::unique_ptr<QPixmap> none(getRoundPixmap(0, red));
    EXPECT_TRUE(none->isNull());
}
