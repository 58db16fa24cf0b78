// The pusher's icons: a broadcast mark (a dot between two pairs of arcs) on the logo's rounded
// square, live in teal with a red dot while pushing, faded grey with a white dot while waiting.
#include "pusherimages.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace {

const QColor Sea(0x1a, 0x9e, 0x93);
const QColor Slate(0x8a, 0x96, 0xa0);
const QColor Live(0xe8, 0x4d, 0x3d);

void drawBroadcast(QPainter &p, bool pushing)
{
    QPainterPath square;
    square.addRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(pushing ? Sea : Slate);
    p.drawPath(square);

    const QPointF centre(32, 32);
    const QColor arcs = pushing ? QColor(Qt::white) : QColor(255, 255, 255, 170);
    p.setPen(QPen(arcs, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const qreal radius : {13.0, 22.0}) {
        const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        p.drawArc(ring, -40 * 16, 80 * 16);  // the right pair, opening towards the edge
        p.drawArc(ring, 140 * 16, 80 * 16);  // the left pair
    }

    p.setPen(pushing ? QPen(Qt::white, 2.5) : QPen(Qt::NoPen));
    p.setBrush(pushing ? Live : QColor(Qt::white));
    p.drawEllipse(centre, 6.5, 6.5);
}

} // namespace

std::optional<DrawnImage> pusherImageFor(const QString &path)
{
    if (path == QLatin1String("pusher/start.png"))
        return DrawnImage{64, 64, [](QPainter &p) { drawBroadcast(p, true); }};
    if (path == QLatin1String("pusher/stop.png"))
        return DrawnImage{64, 64, [](QPainter &p) { drawBroadcast(p, false); }};
    return std::nullopt;
}
