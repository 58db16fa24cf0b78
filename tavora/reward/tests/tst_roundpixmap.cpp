// Round pictures: the size, the circle, and the picture filling the square with its aspect ratio kept.
#include <reward/roundpixmap.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A picture cut into equal bands of the colours, side by side (across) or one above the other.
QPixmap bands(QSize size, const QList<QColor> &colours, bool across)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    const int n = colours.size();
    for (int i = 0; i < n; ++i) {
        const QRect band = across ? QRect(size.width() * i / n, 0, size.width() / n, size.height())
                                  : QRect(0, size.height() * i / n, size.width(), size.height() / n);
        painter.fillRect(band, colours.at(i));
    }
    return picture;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

TEST(RoundPixmap, TwiceTheRadiusTheCircleFilledAndTheCornersClear)
{
    QPixmap red(30, 10);
    red.fill(Qt::red);
    for (int radius : {5, 10, 16, 45}) {
        SCOPED_TRACE(radius);
        std::unique_ptr<QPixmap> round(getRoundPixmap(radius, red));
        ASSERT_EQ(round->size(), QSize(2 * radius, 2 * radius));
        const QImage image = round->toImage();
        for (const QPoint corner : {QPoint(0, 0), QPoint(2 * radius - 1, 0), QPoint(0, 2 * radius - 1),
                                    QPoint(2 * radius - 1, 2 * radius - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        // On the circle's edge inside and near its middle: filled.
        EXPECT_EQ(image.pixelColor(radius, radius), QColor(Qt::red));
        EXPECT_EQ(qAlpha(image.pixel(radius, 1)), 255);
        EXPECT_EQ(qAlpha(image.pixel(1, radius)), 255);
    }
    std::unique_ptr<QPixmap> empty(getRoundPixmap(10, QPixmap()));
    EXPECT_EQ(empty->size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(empty->toImage().pixel(10, 10)), 0);
    std::unique_ptr<QPixmap> none(getRoundPixmap(0, red));
    EXPECT_TRUE(none->isNull());
}

// The picture covers the square with its aspect ratio kept, from its top-left corner: of a wide
// picture the left end shows, of a tall one the top; neither is squeezed to the square.
TEST(RoundPixmap, ANonSquarePictureFillsTheSquareFromItsCorner)
{
    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue);
    const struct
    {
        const char *what;
        QPixmap picture;
        int radius;
    } rows[] = {
        {"wide, at its size", bands(QSize(90, 30), {red, green, blue}, true), 15},
        {"tall, at its size", bands(QSize(20, 60), {red, green, blue}, false), 10},
        {"wide, enlarged", bands(QSize(16, 8), {red, red, red, green}, true), 20},
        {"tall, reduced", bands(QSize(100, 400), {red, red, green, blue}, false), 16},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<QPixmap> round(getRoundPixmap(row.radius, row.picture));
        const int side = 2 * row.radius;
        ASSERT_EQ(round->size(), QSize(side, side));
        const QImage image = round->toImage();
        int shown = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 250)
                    continue;
                ++shown;
                EXPECT_TRUE(near(c, red)) << "only the first band shows; at " << x << "," << y << " "
                                          << c.name().toStdString();
                if (!near(c, red))
                    return;
            }
        }
        EXPECT_GT(shown, side * side * 3 / 4 - side * 2) << "the circle is filled";
    }
}
