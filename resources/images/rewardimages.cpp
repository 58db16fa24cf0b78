// The rewards' pictures: the bottle's 41 frames (the drop, the closed bottle that waits and the
// opening that lets the stars out) and the wrong answer's still picture; the rank lists' grounds,
// the podium's medals and empty place, the score badge, the own row, the table's title strip, the
// row medals and the close button; the reward forms' small yellow button.
#include "rewardimages.h"

#include <QColor>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace {

const QColor StarFace(0xff, 0x9f, 0x1c), StarEdge(0xe0, 0x6a, 0x1e);
const QColor Cream(0xff, 0xf6, 0xe0), CardEdge(0xf4, 0xb0, 0x4a);
const QColor RibbonFace(0xff, 0xd4, 0x5c), RibbonEdge(0xe9, 0xa2, 0x2b);
const QColor StageTop(0xff, 0xb6, 0x48), StageBottom(0xf0, 0x7e, 0x1e);
const QColor Brown(156, 79, 18);

constexpr qreal Pi = M_PI;

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

qreal clamp01(qreal v)
{
    return std::max<qreal>(0, std::min<qreal>(1, v));
}

// A five-pointed star around the centre, its first point rotated by the angle (degrees) from the top.
QPolygonF starShape(const QPointF &centre, qreal outer, qreal rotation = 0, qreal innerRatio = 0.46)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = qDegreesToRadians(rotation) - Pi / 2 + i * Pi / 5;
        const qreal r = (i % 2) ? outer * innerRatio : outer;
        star << QPointF(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
    }
    return star;
}

void drawStar(QPainter &p, const QPointF &centre, qreal outer, qreal rotation = 0, const QColor &face = StarFace,
              const QColor &edge = StarEdge)
{
    p.setPen(QPen(edge, std::max<qreal>(1, outer / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(face);
    p.drawPolygon(starShape(centre, outer, rotation));
}

// A four-pointed twinkle of light.
void drawSparkle(QPainter &p, const QPointF &centre, qreal size, const QColor &colour)
{
    if (size <= 0.5)
        return;
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() - size);
    path.quadTo(centre, QPointF(centre.x() + size, centre.y()));
    path.quadTo(centre, QPointF(centre.x(), centre.y() + size));
    path.quadTo(centre, QPointF(centre.x() - size, centre.y()));
    path.quadTo(centre, QPointF(centre.x(), centre.y() - size));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// -- the bottle ------------------------------------------------------------------------------------

// How one frame shows the bottle: where its bottom centre stands, its size, tilt and squash, how
// far the cork has flown, whether stars are in it, and how opaque it is.
struct BottlePose
{
    QPointF base{245, 450};
    qreal scale = 1.25;
    qreal angle = 0;   // degrees, about the bottom centre
    qreal squash = 1;  // below 1: flatter and wider
    qreal corkLift = 0;
    qreal corkAngle = 0;
    bool corkOn = true;
    bool stars = true;
    qreal alpha = 1;
    bool empty = false; // the wrong answer's bottle: no stars, greyer glass
};

// In the bottle's own coordinates: the bottom centre at the origin, up is negative y.
QPainterPath bottleBody()
{
    QPainterPath body;
    body.moveTo(-18, -118);
    body.cubicTo(-24, -106, -58, -100, -58, -66);
    body.lineTo(-58, -26);
    body.cubicTo(-58, -8, -46, 0, -28, 0);
    body.lineTo(28, 0);
    body.cubicTo(46, 0, 58, -8, 58, -26);
    body.lineTo(58, -66);
    body.cubicTo(58, -100, 24, -106, 18, -118);
    body.lineTo(18, -150);
    body.lineTo(-18, -150);
    body.closeSubpath();
    return body;
}

void drawCork(QPainter &p, const BottlePose &pose)
{
    p.save();
    p.translate(0, -166 - pose.corkLift);
    p.rotate(pose.corkAngle);
    QLinearGradient wood(-16, 0, 16, 0);
    wood.setColorAt(0, QColor(0xc2, 0x86, 0x4a));
    wood.setColorAt(0.5, QColor(0xdb, 0xa3, 0x62));
    wood.setColorAt(1, QColor(0xa8, 0x6c, 0x33));
    p.setPen(QPen(QColor(0x8a, 0x55, 0x24), 2));
    p.setBrush(wood);
    p.drawPath(rounded(QRectF(-16, -12, 32, 24), 6));
    p.setPen(QPen(QColor(0x9c, 0x62, 0x2c, 160), 1.5));
    p.drawLine(QPointF(-8, -6), QPointF(-8, 6));
    p.drawLine(QPointF(2, -7), QPointF(2, 7));
    p.drawLine(QPointF(10, -5), QPointF(10, 5));
    p.restore();
}

void drawBottle(QPainter &p, const BottlePose &pose)
{
    if (pose.alpha <= 0)
        return;
    p.save();
    p.setOpacity(pose.alpha);
    p.translate(pose.base);
    p.rotate(pose.angle);
    p.scale(pose.scale * (2 - pose.squash), pose.scale * pose.squash);

    const QPainterPath body = bottleBody();
    QLinearGradient glass(-58, 0, 58, 0);
    if (pose.empty) {
        glass.setColorAt(0, QColor(0xdd, 0xe6, 0xec, 215));
        glass.setColorAt(1, QColor(0xb3, 0xc3, 0xce, 225));
    } else {
        glass.setColorAt(0, QColor(0xe0, 0xf6, 0xff, 215));
        glass.setColorAt(1, QColor(0x9e, 0xd8, 0xf5, 225));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawPath(body);

    if (pose.stars) {
        p.save();
        p.setClipPath(body);
        // A heap of stars in the belly, the top ones smaller.
        const struct { qreal x, y, r, rot; } heap[] = {{-30, -22, 17, -8},  {8, -20, 18, 12},  {38, -26, 15, 30},
                                                      {-14, -50, 15, 20}, {22, -56, 14, -14}, {-38, -58, 11, 40},
                                                      {2, -80, 11, 5},    {34, -78, 9, -25}};
        for (const auto &s : heap)
            drawStar(p, QPointF(s.x, s.y), s.r, s.rot);
        p.restore();
    }

    // The ribbon round the neck, then the glass's outline and its shine.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x4d, 0x3d));
    p.drawRect(QRectF(-19, -138, 38, 9));
    p.drawEllipse(QRectF(-30, -142, 14, 12));
    p.drawEllipse(QRectF(-26, -132, 9, 12));
    p.setPen(QPen(pose.empty ? QColor(0x8d, 0x9f, 0xab) : QColor(0x5c, 0xaa, 0xd6), 3.2, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.setPen(QPen(pose.empty ? QColor(0x8d, 0x9f, 0xab) : QColor(0x5c, 0xaa, 0xd6), 3));
    p.setBrush(pose.empty ? QColor(0xe3, 0xea, 0xef) : QColor(0xd8, 0xf1, 0xfc));
    p.drawPath(rounded(QRectF(-23, -156, 46, 10), 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath(rounded(QRectF(-46, -92, 11, 64), 5.5));
    p.drawEllipse(QRectF(-44, -22, 8, 8));
    p.drawPath(rounded(QRectF(-12, -146, 6, 24), 3));

    if (pose.corkOn)
        drawCork(p, pose);
    p.restore();
}

// The warm light behind the bottle, and the rays that turn slowly in it.
void drawGlow(QPainter &p, const QPointF &centre, qreal radius, qreal strength)
{
    if (strength <= 0)
        return;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(255, 226, 110, int(190 * strength)));
    glow.setColorAt(0.55, QColor(255, 200, 80, int(90 * strength)));
    glow.setColorAt(1, QColor(255, 190, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

void drawRays(QPainter &p, const QPointF &centre, qreal radius, qreal turn, qreal strength)
{
    if (strength <= 0)
        return;
    p.save();
    p.translate(centre);
    p.rotate(turn);
    QRadialGradient fade(QPointF(0, 0), radius);
    fade.setColorAt(0, QColor(255, 244, 190, int(120 * strength)));
    fade.setColorAt(1, QColor(255, 244, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * 2 * Pi / 12;
        QPolygonF wedge;
        wedge << QPointF(0, 0) << QPointF(radius * qCos(a - 0.1), radius * qSin(a - 0.1))
              << QPointF(radius * qCos(a + 0.1), radius * qSin(a + 0.1));
        p.drawPolygon(wedge);
    }
    p.restore();
}

void drawShadow(QPainter &p, const QPointF &base, qreal width, qreal alpha)
{
    QRadialGradient shade(base, width);
    shade.setColorAt(0, QColor(60, 30, 0, int(90 * alpha)));
    shade.setColorAt(1, QColor(60, 30, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.save();
    p.translate(base);
    p.scale(1, 0.18);
    p.drawEllipse(QPointF(0, 0), width, width);
    p.restore();
}

const QPointF BottleBase(245, 450);
// The frames are 400 wide and the bottle stands right of their middle, under the forms' title
// and button: the light reaches no further than the frame's right edge.
const QPointF GlowCentre(245, 350);

// Frames 1 to 4: the bottle falls in, tilting, and lands with a squash.
void drawDropFrame(QPainter &p, int n)
{
    const qreal baseY[] = {190, 290, 385, 452};
    const qreal angles[] = {-22, -12, 4, 0};
    const qreal alphas[] = {0.55, 0.8, 1, 1};
    BottlePose pose;
    pose.base = QPointF(245 - (4 - n) * 6, baseY[n - 1]);
    pose.angle = angles[n - 1];
    pose.alpha = alphas[n - 1];
    pose.squash = n == 4 ? 0.88 : 1;
    if (n < 4) {
        // Speed lines above the falling bottle.
        p.setPen(QPen(QColor(255, 255, 255, 150), 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = -1; i <= 1; ++i) {
            const qreal x = pose.base.x() + i * 38;
            p.drawLine(QPointF(x, pose.base.y() - 250 - qAbs(i) * 20), QPointF(x, pose.base.y() - 215 - qAbs(i) * 20));
        }
    } else {
        drawShadow(p, BottleBase + QPointF(0, 4), 80, 1);
        drawGlow(p, GlowCentre, 120, 0.5);
        // Puffs where it landed.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        for (const QPointF &puff : {QPointF(160, 446), QPointF(140, 436), QPointF(330, 446), QPointF(350, 436)})
            p.drawEllipse(puff, 9, 7);
    }
    drawBottle(p, pose);
}

// Frames 5 to 21: the closed bottle waits in its light; one loop of its bob, rays and twinkles.
void drawClosedFrame(QPainter &p, int n)
{
    const qreal phase = (n - 5) * 2 * Pi / 17;
    drawGlow(p, GlowCentre, 140 + 10 * qSin(phase), 1);
    drawRays(p, GlowCentre, 150, (n - 5) * 30.0 / 17, 0.9);
    drawShadow(p, BottleBase + QPointF(0, 4), 78 - 4 * qSin(phase), 1);
    BottlePose pose;
    pose.base = BottleBase + QPointF(0, -7 - 7 * qSin(phase));
    pose.angle = 3 * qSin(phase + Pi / 3);
    drawBottle(p, pose);
    const QPointF sparkles[] = {{140, 250}, {352, 232}, {122, 380}, {372, 340}, {198, 190}, {300, 176}};
    for (int i = 0; i < 6; ++i) {
        const qreal s = 3 + 9 * qAbs(qSin(phase + i * 1.1));
        drawSparkle(p, sparkles[i], s, QColor(255, 255, 255, 230));
    }
}

// Frames 22 to 41: the cork pops, the stars burst out in a fan and the bottle fades away.
void drawOpenFrame(QPainter &p, int n)
{
    const int m = n - 22; // 0 to 19
    const qreal flash = m < 5 ? 0.8 + m * 0.1 : clamp01(1.3 - (m - 5) * 0.09);
    drawGlow(p, GlowCentre + QPointF(0, -30), 150, flash);
    drawRays(p, GlowCentre + QPointF(0, -30), 150, 30 + m * 4, clamp01(1 - m / 19.0));

    BottlePose pose;
    pose.angle = m < 5 ? (m % 2 ? 3 : -3) : 0;
    pose.corkOn = m < 7;
    pose.corkLift = m * 30.0;
    pose.corkAngle = m * 42.0;
    pose.stars = m < 6;
    pose.alpha = clamp01(1 - (m - 9) / 9.0);
    drawShadow(p, BottleBase + QPointF(0, 4), 78, pose.alpha);
    drawBottle(p, pose);

    if (m >= 3) {
        // The neck's top, where the stars come out, in the frame's coordinates.
        const QPointF neck = BottleBase + QPointF(0, -156 * pose.scale);
        const qreal t = (m - 3) / 16.0;
        const qreal starAlpha = clamp01((19 - m) / 5.0);
        p.save();
        p.setOpacity(starAlpha);
        for (int i = 0; i < 9; ++i) {
            const qreal a = qDegreesToRadians(-165.0 + i * 150.0 / 8);
            const qreal d = 20 + t * (110 + (i % 3) * 14);
            const QPointF at = neck + QPointF(d * qCos(a), d * qSin(a) + t * t * 40);
            drawStar(p, at, 9 + t * 14 - (i % 2) * 3, m * 24.0 + i * 40);
        }
        for (int i = 0; i < 7; ++i) {
            const qreal a = qDegreesToRadians(-150.0 + i * 20);
            const qreal d = 40 + t * 105;
            drawSparkle(p, neck + QPointF(d * qCos(a), d * qSin(a)), 4 + 6 * qAbs(qSin(m + i)), QColor(255, 255, 255, 230));
        }
        p.restore();
    }
}

// A wrong answer: the empty bottle, a small rain cloud over it, and no count.
void drawAnswerWrong(QPainter &p)
{
    drawShadow(p, BottleBase + QPointF(0, 4), 74, 0.8);
    BottlePose pose;
    pose.empty = true;
    pose.stars = false;
    pose.angle = -6;
    pose.scale = 1.15;
    drawBottle(p, pose);
    const QPointF cloud(318, 196);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb8, 0xc8, 0xd6));
    p.drawEllipse(cloud + QPointF(-26, 6), 22, 18);
    p.drawEllipse(cloud + QPointF(0, -6), 28, 24);
    p.drawEllipse(cloud + QPointF(28, 6), 22, 18);
    p.drawPath(rounded(QRectF(cloud.x() - 46, cloud.y(), 94, 24), 12));
    p.setBrush(QColor(0x6f, 0xb6, 0xe8));
    for (const QPointF &drop : {cloud + QPointF(-22, 46), cloud + QPointF(2, 58), cloud + QPointF(26, 46)}) {
        QPainterPath tear;
        tear.moveTo(drop + QPointF(0, -12));
        tear.quadTo(drop + QPointF(8, 2), drop + QPointF(0, 6));
        tear.quadTo(drop + QPointF(-8, 2), drop + QPointF(0, -12));
        p.drawPath(tear);
    }
}

// -- the rank lists ----------------------------------------------------------------------------------

// A card of the lists: cream with a warm edge, a ribbon behind the title and two stars beside it.
void drawCard(QPainter &p, const QRectF &card, const QRectF &ribbon)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 60, 0, 40));
    p.drawPath(rounded(card.translated(0, 4), 22));
    p.setPen(QPen(CardEdge, 3));
    p.setBrush(Cream);
    p.drawPath(rounded(card, 22));
    QLinearGradient face(ribbon.topLeft(), ribbon.bottomLeft());
    face.setColorAt(0, QColor(0xff, 0xe0, 0x7d));
    face.setColorAt(1, RibbonFace);
    // The ribbon's tails behind it.
    p.setPen(QPen(RibbonEdge, 2));
    p.setBrush(QColor(0xf5, 0xb8, 0x3c));
    for (const int side : {-1, 1}) {
        const qreal x = side < 0 ? ribbon.left() + 6 : ribbon.right() - 6;
        QPolygonF tail;
        tail << QPointF(x, ribbon.top() + 8) << QPointF(x + side * 30, ribbon.top() + 6)
             << QPointF(x + side * 20, ribbon.center().y() + 4) << QPointF(x + side * 30, ribbon.bottom() + 4)
             << QPointF(x, ribbon.bottom() - 2);
        p.drawPolygon(tail);
    }
    p.setBrush(face);
    p.drawPath(rounded(ribbon, ribbon.height() / 2));
    drawStar(p, QPointF(ribbon.left() - 52, ribbon.center().y()), 9, -12);
    drawStar(p, QPointF(ribbon.right() + 52, ribbon.center().y()), 9, 12);
}

// The orange stage of the podium with its rays, where the names stand in white.
void drawStage(QPainter &p, const QRectF &stage, const QPointF &raysFrom)
{
    const QPainterPath shape = rounded(stage, 16);
    QLinearGradient ground(stage.topLeft(), stage.bottomLeft());
    ground.setColorAt(0, StageTop);
    ground.setColorAt(1, StageBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawPath(shape);
    p.save();
    p.setClipPath(shape);
    p.setBrush(QColor(255, 240, 200, 46));
    for (int i = 0; i < 18; i += 2) {
        const qreal a0 = i * 2 * Pi / 18, a1 = (i + 1) * 2 * Pi / 18;
        QPolygonF wedge;
        wedge << raysFrom << raysFrom + QPointF(400 * qCos(a0), 400 * qSin(a0))
              << raysFrom + QPointF(400 * qCos(a1), 400 * qSin(a1));
        p.drawPolygon(wedge);
    }
    p.restore();
}

void drawTotalRankGround(QPainter &p)
{
    drawCard(p, QRectF(4, 64, 402, 580), QRectF(118, 94, 176, 40));
    drawStage(p, QRectF(14, 142, 382, 224), QPointF(205, 230));
}

void drawSixSeatGround(QPainter &p, bool teacher)
{
    drawCard(p, QRectF(6, 64, 417, teacher ? 532 : 472), QRectF(120, 101, 176, 40));
    p.setPen(QPen(QColor(0xf4, 0xd0, 0x8a), 2));
    p.setBrush(Qt::white);
    p.drawPath(rounded(QRectF(25, 155, 380, 350), 12));
}

void drawAnswerRankGround(QPainter &p)
{
    drawCard(p, QRectF(4, 64, 416, 290), QRectF(130, 96, 160, 36));
    drawStage(p, QRectF(16, 142, 392, 200), QPointF(209, 230));
}

// The table's title strip: rounded at the top, where the table below is rounded at the bottom.
void drawTitleStrip(QPainter &p)
{
    QPainterPath strip;
    strip.moveTo(0, 30);
    strip.lineTo(0, 10);
    strip.quadTo(0, 0, 10, 0);
    strip.lineTo(360, 0);
    strip.quadTo(370, 0, 370, 10);
    strip.lineTo(370, 30);
    strip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe7, 0xb0));
    p.drawPath(strip);
    p.setBrush(QColor(0xf3, 0xc4, 0x6b));
    p.drawRect(QRectF(0, 29, 370, 1));
}

// The own row's band, as wide as the table under it (the row stands at the table's left edge): the
// rest of the picture stays clear so that the band ends inside the card.
void drawOwnRowGround(QPainter &p)
{
    QLinearGradient ground(0, 0, 370, 0);
    ground.setColorAt(0, QColor(0xe8, 0x6a, 0x14));
    ground.setColorAt(1, QColor(0xf5, 0x9c, 0x2e));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(ground);
    p.drawPath(rounded(QRectF(1, 1, 368, 58), 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawPath(rounded(QRectF(6, 4, 358, 24), 11));
}

struct Metal
{
    QColor light, dark, edge, text;
};

const Metal Gold{QColor(0xff, 0xe8, 0x7c), QColor(0xe6, 0xa4, 0x00), QColor(0xb9, 0x7c, 0x00), QColor(0x8a, 0x4b, 0x00)};
const Metal Silver{QColor(0xf7, 0xf9, 0xfb), QColor(0xa7, 0xb3, 0xbf), QColor(0x7d, 0x8a, 0x97), QColor(0x4d, 0x59, 0x66)};
const Metal Bronze{QColor(0xf6, 0xc2, 0x90), QColor(0xc0, 0x72, 0x35), QColor(0x93, 0x52, 0x1f), QColor(0x6b, 0x35, 0x0e)};

QLinearGradient metalGradient(const Metal &metal, const QRectF &box)
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, metal.light);
    g.setColorAt(1, metal.dark);
    return g;
}

// The digits 1 to 3 as strokes (drawimages has no fonts), in a box of the height given.
void drawPlaceDigit(QPainter &p, const QPointF &centre, qreal height, int place, const QColor &ink)
{
    const qreal h = height, w = height * 0.6;
    const QPointF o = centre - QPointF(w / 2, h / 2);
    QPainterPath digit;
    switch (place) {
    case 1:
        digit.moveTo(o + QPointF(w * 0.2, h * 0.25));
        digit.lineTo(o + QPointF(w * 0.6, 0));
        digit.lineTo(o + QPointF(w * 0.6, h));
        break;
    case 2:
        digit.moveTo(o + QPointF(0, h * 0.28));
        digit.cubicTo(o + QPointF(0, -h * 0.05), o + QPointF(w, -h * 0.05), o + QPointF(w, h * 0.3));
        digit.cubicTo(o + QPointF(w, h * 0.55), o + QPointF(0, h * 0.8), o + QPointF(0, h));
        digit.lineTo(o + QPointF(w, h));
        break;
    default:
        digit.moveTo(o + QPointF(0, h * 0.12));
        digit.cubicTo(o + QPointF(w * 0.4, -h * 0.08), o + QPointF(w * 1.1, h * 0.05), o + QPointF(w * 0.35, h * 0.46));
        digit.cubicTo(o + QPointF(w * 1.15, h * 0.5), o + QPointF(w * 0.9, h * 1.1), o + QPointF(0, h * 0.9));
        break;
    }
    p.setPen(QPen(ink, std::max<qreal>(1.4, height * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(digit);
}

void drawPlaceBadge(QPainter &p, const QPointF &centre, qreal radius, const Metal &metal, int place)
{
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(metalGradient(metal, QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius))));
    p.drawEllipse(centre, radius, radius);
    drawPlaceDigit(p, centre, radius * 1.05, place, metal.text);
}

// A podium medal: a ring round the avatar (drawn over it later), a crown on top and the place.
void drawPodiumMedal(QPainter &p, const QPointF &centre, qreal ringRadius, qreal crownScale, const Metal &metal, int place)
{
    const QRectF ring(centre - QPointF(ringRadius, ringRadius), QSizeF(2 * ringRadius, 2 * ringRadius));
    p.setPen(QPen(metal.edge, 1.2));
    p.setBrush(metalGradient(metal, ring));
    p.drawEllipse(ring);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(ring.adjusted(3, 3, -3, -3));

    const qreal top = centre.y() - ringRadius + 3;
    const qreal cx = centre.x();
    QPolygonF crown;
    const qreal s = crownScale;
    crown << QPointF(cx - 16 * s, top) << QPointF(cx - 18 * s, top - 16 * s) << QPointF(cx - 8 * s, top - 8 * s)
          << QPointF(cx, top - 22 * s) << QPointF(cx + 8 * s, top - 8 * s) << QPointF(cx + 18 * s, top - 16 * s)
          << QPointF(cx + 16 * s, top);
    p.setPen(QPen(metal.edge, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(metalGradient(metal, crown.boundingRect()));
    p.drawPolygon(crown);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x4d, 0x3d));
    p.drawEllipse(QPointF(cx, top - 7 * s), 2.6 * s, 2.6 * s);
    p.setBrush(QColor(0x3f, 0x8f, 0xd8));
    p.drawEllipse(QPointF(cx - 11 * s, top - 5 * s), 2 * s, 2 * s);
    p.drawEllipse(QPointF(cx + 11 * s, top - 5 * s), 2 * s, 2 * s);
    for (const qreal x : {-18.0, 0.0, 18.0})
        p.drawEllipse(QPointF(cx + x * s, top - (x == 0 ? 22 : 16) * s), 1.8 * s, 1.8 * s);

    drawPlaceBadge(p, centre + QPointF(ringRadius * 0.72, ringRadius * 0.85), ringRadius * 0.3, metal, place);
}

// An empty place: a dashed circle with a faint person in it.
void drawEmptyPlace(QPainter &p)
{
    const QPointF centre(28, 50);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(centre, 24, 24);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(centre + QPointF(0, -7), 8, 8);
    QPainterPath shoulders;
    shoulders.moveTo(centre + QPointF(-14, 16));
    shoulders.cubicTo(centre + QPointF(-14, 2), centre + QPointF(14, 2), centre + QPointF(14, 16));
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setPen(QPen(QColor(255, 255, 255, 210), 2, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 24, 24);
}

void drawScoreBadge(QPainter &p)
{
    p.setPen(QPen(QColor(0xf5, 0xb6, 0x38), 1));
    p.setBrush(QColor(0xff, 0xf1, 0xc2));
    p.drawPath(rounded(QRectF(0.5, 0.5, 59, 19), 9.5));
    drawStar(p, QPointF(10.5, 10.5), 8);
}

void drawRowMedal(QPainter &p, const Metal &metal, int place)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x4d, 0x3d));
    p.drawPolygon(QPolygonF({QPointF(5, 12), QPointF(10, 12), QPointF(8, 24), QPointF(5.5, 21), QPointF(3, 23)}));
    p.setBrush(QColor(0x3f, 0x8f, 0xd8));
    p.drawPolygon(QPolygonF({QPointF(12, 12), QPointF(17, 12), QPointF(19, 23), QPointF(16.5, 21), QPointF(14, 24)}));
    drawPlaceBadge(p, QPointF(11, 10), 9.5, metal, place);
}

void drawRankClose(QPainter &p)
{
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xf0, 0x8a, 0x24));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

// The reward forms' small yellow button: a 92 x 31 face over its lip.
void drawSmallYellowButton(QPainter &p, const QColor &face, bool pressed)
{
    const QColor lip(0xe6, 0xa5, 0x26);
    p.setPen(Qt::NoPen);
    if (!pressed) {
        p.setBrush(lip);
        p.drawPath(rounded(QRectF(1, 4, 92, 31), 15.5));
    }
    p.setBrush(face);
    p.drawPath(rounded(QRectF(1, pressed ? 2 : 0, 92, 31), 15.5));
}

struct Entry
{
    const char *path;
    DrawnImage image;
};

const Entry entries[] = {
    {"res/reward/answer_wrong.png", {400, 550, drawAnswerWrong}},
    {"res/rank/rank_total_rank_bg.png", {450, 650, drawTotalRankGround}},
    {"res/rank/rankBg_ovsix_student.png", {429, 542, [](QPainter &p) { drawSixSeatGround(p, false); }}},
    {"res/rank/rankBg_ovsix_teacher.png", {429, 602, [](QPainter &p) { drawSixSeatGround(p, true); }}},
    {"res/rank/rank_some_question_rank_bg.png", {730, 360, drawAnswerRankGround}},
    {"res/rank/rank_list_title_yuanjiao.png", {370, 30, drawTitleStrip}},
    {"res/rank/my_rank_bg.png", {400, 60, drawOwnRowGround}},
    {"res/rank/rank_first.png", {62, 88, [](QPainter &p) { drawPodiumMedal(p, QPointF(30, 54), 31, 1, Gold, 1); }}},
    {"res/rank/rank_second.png", {56, 78, [](QPainter &p) { drawPodiumMedal(p, QPointF(26, 47), 27, 0.8, Silver, 2); }}},
    {"res/rank/rank_third.png", {56, 78, [](QPainter &p) { drawPodiumMedal(p, QPointF(26, 47), 27, 0.8, Bronze, 3); }}},
    {"res/rank/rank_empty_person.png", {56, 80, drawEmptyPlace}},
    {"res/rank/haixing_score.png", {60, 20, drawScoreBadge}},
    {"res/rank/rank1.png", {22, 24, [](QPainter &p) { drawRowMedal(p, Gold, 1); }}},
    {"res/rank/rank2.png", {22, 24, [](QPainter &p) { drawRowMedal(p, Silver, 2); }}},
    {"res/rank/rank3.png", {22, 24, [](QPainter &p) { drawRowMedal(p, Bronze, 3); }}},
    {"res/rank/close.png", {24, 24, drawRankClose}},
    {"res/popup/small_yellow_btn_normal.png", {94, 35, [](QPainter &p) { drawSmallYellowButton(p, QColor(0xff, 0xd5, 0x4a), false); }}},
    {"res/popup/small_yellow_btn_hover.png", {94, 35, [](QPainter &p) { drawSmallYellowButton(p, QColor(0xff, 0xe1, 0x7d), false); }}},
    {"res/popup/small_yellow_btn_press.png", {94, 35, [](QPainter &p) { drawSmallYellowButton(p, QColor(0xf2, 0xc0, 0x2e), true); }}},
};

// The bottle's frames: <prefix><n>.png for n in [first, last].
struct FrameSeries
{
    const char *prefix;
    int first;
    int last;
    void (*draw)(QPainter &, int);
};

const FrameSeries frameSeries[] = {
    {"res/reward/bottle_drop/bottle_drop_000", 1, 4, drawDropFrame},
    {"res/reward/bottle_not_open/bottle_not_open_", 5, 21, drawClosedFrame},
    {"res/reward/bottle_open_disappear/bottle_open_disappear_", 22, 41, drawOpenFrame},
};

} // namespace

std::optional<DrawnImage> rewardImageFor(const QString &path)
{
    for (const Entry &entry : entries) {
        if (path == QLatin1String(entry.path))
            return entry.image;
    }
    for (const FrameSeries &series : frameSeries) {
        const QString prefix = QLatin1String(series.prefix);
        if (!path.startsWith(prefix) || !path.endsWith(QLatin1String(".png")))
            continue;
        const QString digits = path.mid(prefix.size(), path.size() - prefix.size() - 4);
        bool number = false;
        const int n = digits.toInt(&number);
        // Written as the frame lists name them: the number in plain decimal.
        if (number && n >= series.first && n <= series.last && digits == QString::number(n)) {
            const auto draw = series.draw;
            return DrawnImage{400, 550, [draw, n](QPainter &p) { draw(p, n); }};
        }
    }
    return std::nullopt;
}
