// Round pictures of people.
#include <reward/roundpixmap.h>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QPixmap *getRoundPixmap(int radius, const QPixmap &pixmap)
{
    if (radius < 1)
        return new QPixmap;
    const int side = 2 * radius;
    auto *round = new QPixmap(side, side);
    round->fill(Qt::transparent);
    if (pixmap.isNull())
        return round;
    QPainter painter(round);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(0, 0, side, side);
    painter.setClipPath(circle);
    painter.drawPixmap(0, 0, pixmap.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return round;
}
