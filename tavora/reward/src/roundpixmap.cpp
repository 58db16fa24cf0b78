// Round pictures of people.
#include <reward/roundpixmap.h>

#include <common/pictures.h>

#include <QPainterPath>
#include <QPixmap>

QPixmap *getRoundPixmap(int radius, const QPixmap &pixmap)
{
    if (radius < 1)
        return new QPixmap;
    const int side = 2 * radius;
    // A missing picture still yields a transparent square of the full size, so the result keeps
    // its dimensions.
    if (pixmap.isNull()) {
        auto *clear = new QPixmap(side, side);
        clear->fill(Qt::transparent);
        return clear;
    }
    QPainterPath circle;
    circle.moveTo(side, radius);
    // The arc starts at three o'clock, hence the moveTo: radius 20 begins at (40, 20).
    circle.arcTo(QRectF(0, 0, side, side), 0, 360);
    return corekit::makeRoundedPixmap(
        new QPixmap(pixmap.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)), circle);
}
