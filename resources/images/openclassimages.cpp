// The open class's pictures: the teacher window's logo and switches, the camera-off picture, the
// co-streaming stop buttons and the second camera's glyph.
#include "openclassimages.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace {

// Paints the open class's pictures as vector shapes in fixed pixel coordinates. openClassImageFor
// scans the table near the end for a path and hands back that row's size and draw function, and
// nothing is painted until that function is run on a painter. The coordinates assume an origin at
// the picture's top left and the size in the table, so the two have to change together. The
// helpers set the pen and brush they need and leave them set, so a shape inherits whatever was set
// last.
const QColor Ink(0x25, 0x47, 0x5c);
const QColor Sea(0x1a, 0x9e, 0x93);
const QColor Alert(0xe8, 0x4d, 0x3d);
const QColor Mist(0x90, 0x8f, 0x90);

QPen roundPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A camera body and lens at the rectangle, in the colour.
void drawCamera(QPainter &p, const QRectF &body, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(body.left(), body.top(), body.width() * 0.7, body.height()), body.height() * 0.18,
                      body.height() * 0.18);
    QPolygonF lens;
    // The body takes the left 70% of the width and the lens starts at 72%, which leaves a thin
    // gap: for the 56-wide camera at x 4, the body ends at 43.2 and the lens begins at 44.32.
    const qreal x = body.left() + body.width() * 0.72;
    lens << QPointF(x, body.center().y() - body.height() * 0.12) << QPointF(body.right(), body.top())
         << QPointF(body.right(), body.bottom()) << QPointF(x, body.center().y() + body.height() * 0.12);
    p.drawPolygon(lens);
}

// Every offset is a multiple of s, counted from c, which lies above the glyph's middle: it reaches
// 7s up and 8.5s down. The switch's c.y of 12 and s of 0.9 give 5.7 to 19.65, inside the disc.
void drawMicrophone(QPainter &p, const QPointF &c, qreal s, const QColor &colour)
{
    p.setPen(roundPen(colour, 1.6 * s));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(c.x() - 3 * s, c.y() - 7 * s, 6 * s, 10 * s), 3 * s, 3 * s);
    // Without this the open cup would be filled, since a painter closes a path to fill it.
    p.setBrush(Qt::NoBrush);
    QPainterPath cup;
    cup.moveTo(c.x() - 5.5 * s, c.y() - 0.5 * s);
    cup.quadTo(c.x() - 5.5 * s, c.y() + 6 * s, c.x(), c.y() + 6 * s);
    cup.quadTo(c.x() + 5.5 * s, c.y() + 6 * s, c.x() + 5.5 * s, c.y() - 0.5 * s);
    p.drawPath(cup);
    p.drawLine(QPointF(c.x(), c.y() + 6 * s), QPointF(c.x(), c.y() + 8.5 * s));
}

// The switches: a dark disc with the white glyph; muted adds a red stroke across it.
void drawSwitch(QPainter &p, bool camera, bool muted)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x1c, 0x24, 210));
    p.drawEllipse(QRectF(1, 1, 24, 24));
    if (camera)
        drawCamera(p, QRectF(6, 9, 14, 8), Qt::white);
    else
        drawMicrophone(p, QPointF(13, 12), 0.9, Qt::white);
    // Drawn last so that the stroke lies over the glyph.
    if (muted) {
        p.setPen(roundPen(Alert, 2.4));
        p.drawLine(QPointF(7, 6), QPointF(19, 20));
    }
}

// The logo: a rounded translucent plate with two overlapping sails.
void drawLogo(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x1c, 0x24, 120));
    p.drawRoundedRect(QRectF(0, 0, 91, 46), 10, 10);
    QPainterPath sail;
    sail.moveTo(16, 36);
    sail.lineTo(34, 8);
    sail.lineTo(34, 36);
    sail.closeSubpath();
    p.setBrush(Sea);
    p.drawPath(sail);
    QPainterPath second;
    second.moveTo(38, 36);
    second.lineTo(38, 14);
    second.lineTo(52, 36);
    second.closeSubpath();
    p.setBrush(QColor(0xf5, 0xb8, 0x2e));
    p.drawPath(second);
    p.setBrush(Qt::white);
    // The bars shorten downwards: widths 24, 19 and 14 at y 12, 21 and 30.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(58, 12 + i * 9, 24 - i * 5, 4), 2, 2);
}

void drawCameraOffBig(QPainter &p)
{
    drawCamera(p, QRectF(4, 10, 56, 30), Mist);
    // The wide pale stroke goes first and the narrow grey one over it, leaving 1.5 pixels of pale
    // on both sides. That rim keeps the stroke apart from the camera, which has the same grey.
    p.setPen(roundPen(QColor(0xe6, 0xec, 0xf1), 6));
    p.drawLine(QPointF(10, 4), QPointF(54, 44));
    p.setPen(roundPen(Mist, 3));
    p.drawLine(QPointF(10, 4), QPointF(54, 44));
}

// Ends one student's co-streaming: a red disc with a white receiver laid down.
void drawStopLianmai(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Alert);
    p.drawEllipse(QRectF(1, 1, 33, 33));
    p.setPen(roundPen(Qt::white, 4.5));
    QPainterPath receiver;
    receiver.moveTo(9, 20);
    receiver.quadTo(17.5, 12, 26, 20);
    // The brush is still the disc's red, so the filled area under the arc disappears into the disc
    // and only the white stroke shows.
    p.drawPath(receiver);
}

void drawStopTask(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Alert);
    p.drawRoundedRect(QRectF(0, 0, 210, 34), 17, 17);
}

struct Entry
{
    // Held without the leading ":/", so the lookup needs the path in that form too.
    const char *path;
    DrawnImage image;
};

const Entry entries[] = {
    {"res/video/logo.png", {91, 46, drawLogo}},
    {"res/video/mic_unmute.png", {26, 26, [](QPainter &p) { drawSwitch(p, false, false); }}},
    {"res/video/mic_mute.png", {26, 26, [](QPainter &p) { drawSwitch(p, false, true); }}},
    {"res/video/camera_unmute.png", {26, 26, [](QPainter &p) { drawSwitch(p, true, false); }}},
    {"res/video/camera_mute.png", {26, 26, [](QPainter &p) { drawSwitch(p, true, true); }}},
    {"res/video/camera_mute_big.png", {64, 48, drawCameraOffBig}},
    {"res/video/stop_lianmai.png", {35, 35, drawStopLianmai}},
    {"res/video/stop_lianmai_task_bg.png", {210, 34, drawStopTask}},
    {"res/video/camera_second.png", {20, 20, [](QPainter &p) { drawCamera(p, QRectF(1, 5, 18, 10), Qt::white); }}},
};

} // namespace

std::optional<DrawnImage> openClassImageFor(const QString &path)
{
    for (const Entry &entry : entries) {
        // The comparison is exact and case-sensitive.
        if (path == QLatin1String(entry.path))
            return entry.image;
    }
    return std::nullopt;
}
