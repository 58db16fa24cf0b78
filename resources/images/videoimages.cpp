// The video tiles' pictures: the no-video picture, the tool bar's buttons in their faces, the
// marks, the score badge, the microphone level and the stretched backgrounds.
#include "videoimages.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QtMath>

#include <cmath>

namespace {

// Turns a picture's resource path into its size and a function that paints it, so these pictures
// are drawn in code. videoImageFor searches the entries table and hands back the match; painting
// happens later, when the holder of that result calls its function with a painter. The button
// entries fix a Face and any flags in a lambda, and faceColour turns the Face into a disc colour.
// Drawing functions use fixed coordinates that fit the size in their table entry, and they leave
// their last pen and brush set on the painter.
enum class Face { Normal, Hover, Pressed };

const QColor Teal(0x1a, 0x9e, 0x93);
const QColor TealHover(0x2b, 0xb8, 0xac);
const QColor TealPress(0x12, 0x7d, 0x74);
const QColor Alert(0xe8, 0x4d, 0x3d);
const QColor AlertHover(0xf2, 0x6b, 0x5c);
const QColor AlertPress(0xc4, 0x3a, 0x2c);
const QColor Gold(0xf5, 0xb8, 0x2e);
const QColor Ink(0x25, 0x47, 0x5c);

// Normal is the fallback: a value added to Face later gets the normal colour until it is handled
// here.
QColor faceColour(Face face, const QColor &normal, const QColor &hover, const QColor &pressed)
{
    return face == Face::Hover ? hover : face == Face::Pressed ? pressed : normal;
}

// A round button of 30 x 30: a disc of the face colour, the glyph in white.
void drawDisc(QPainter &p, const QColor &colour)
{
    // Without a pen no outline widens the disc, so it spans 1 to 29 and keeps a margin of one unit
    // inside the 30 x 30 picture.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 28, 28));
}

// The round caps reach half the width past a line's end points, so glyph coordinates must leave
// that much room.
QPen glyphPen(qreal width = 2)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Every offset and the pen width are multiplied by scale, so the glyph keeps its proportions
// around centre. With centre (15, 15) and scale 1.0 the capsule starts at y = 7 and the foot ends
// at y = 24, before the pen width is added.
void drawMicrophoneGlyph(QPainter &p, const QPointF &centre, qreal scale)
{
    p.setPen(glyphPen(1.8 * scale));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(centre.x() - 3 * scale, centre.y() - 8 * scale, 6 * scale, 11 * scale), 3 * scale, 3 * scale);
    // The cup is an open path, and drawPath would fill the area under it if the white brush were
    // still set.
    p.setBrush(Qt::NoBrush);
    QPainterPath cup;
    cup.moveTo(centre.x() - 6 * scale, centre.y() - 1 * scale);
    cup.quadTo(centre.x() - 6 * scale, centre.y() + 6 * scale, centre.x(), centre.y() + 6 * scale);
    cup.quadTo(centre.x() + 6 * scale, centre.y() + 6 * scale, centre.x() + 6 * scale, centre.y() - 1 * scale);
    p.drawPath(cup);
    p.drawLine(QPointF(centre.x(), centre.y() + 6 * scale), QPointF(centre.x(), centre.y() + 9 * scale));
}

// The end points suit the 30 x 30 buttons only. Callers draw it last so that it lies over the
// glyph.
void drawStrike(QPainter &p)
{
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 7), QPointF(22, 23));
}

// Unselected: the action offered is muting (a crossed microphone on red); selected: unmuting.
void drawMicrophoneButton(QPainter &p, Face face, bool offerMute, bool everyone)
{
    drawDisc(p, offerMute ? faceColour(face, Alert, AlertHover, AlertPress) : faceColour(face, Teal, TealHover, TealPress));
    // Two microphones at 0.8 stand for everyone. Their cups span x = 6.2 to 15.8 and 14.2 to 23.8,
    // so they overlap slightly in the middle and both stay on the disc.
    if (everyone) {
        drawMicrophoneGlyph(p, QPointF(11, 15), 0.8);
        drawMicrophoneGlyph(p, QPointF(19, 15), 0.8);
    } else {
        drawMicrophoneGlyph(p, QPointF(15, 15), 1.0);
    }
    if (offerMute)
        drawStrike(p);
}

void drawCameraGlyph(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(7, 10, 12, 10), 2, 2);
    p.drawPolygon(QPolygonF({QPointF(19, 13.5), QPointF(24, 10.5), QPointF(24, 19.5), QPointF(19, 16.5)}));
}

// This button has a single look for each state, so it takes no Face and uses the plain Alert or
// Teal colour.
void drawVideoButton(QPainter &p, bool off)
{
    drawDisc(p, off ? Alert : Teal);
    drawCameraGlyph(p);
    if (off)
        drawStrike(p);
}

// Painted from back to front: disc, box, lid, ribbon, bow. The ribbon has to follow the white
// parts or they would cover it.
void drawGift(QPainter &p, Face face)
{
    drawDisc(p, faceColour(face, Gold, QColor(0xf8, 0xc9, 0x55), QColor(0xd9, 0x9c, 0x1c)));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 13, 14, 9));
    p.drawRect(QRectF(7, 10, 16, 3));
    p.setBrush(QColor(0xe8, 0x4d, 0x3d));
    // Runs from y = 10 to 22, which is the lid (10 to 13) and the box (13 to 22) together; move
    // all three if one changes.
    p.drawRect(QRectF(14, 10, 2, 12));
    p.setPen(QPen(Qt::white, 1.6));
    // Clears the ribbon's red brush, so the two loops of the bow are outlines and not filled
    // ovals.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 6, 5, 4));
    p.drawEllipse(QRectF(15, 6, 5, 4));
}

// A pen over a page: authorising lets the student draw; the crossed one takes it back.
void drawEmpower(QPainter &p, Face face, bool revoke)
{
    drawDisc(p, revoke ? faceColour(face, Alert, AlertHover, AlertPress) : faceColour(face, Teal, TealHover, TealPress));
    p.setPen(glyphPen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 9, 10, 13));
    // The page was only outlined; the pen is filled as well. The 1.6 outline from glyphPen still
    // applies and makes the polygon a little thicker than its points.
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(21, 7), QPointF(24, 10), QPointF(16, 18), QPointF(13, 19), QPointF(14, 16)}));
    if (revoke)
        drawStrike(p);
}

void drawEmpowerMark(QPainter &p)
{
    // The white ring is centred on the circle's edge, so the mark covers 2 to 43 of its 45 units.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Teal);
    p.drawEllipse(QRectF(3, 3, 39, 39));
    p.setPen(glyphPen(2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(12, 13, 14, 18));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(31, 10), QPointF(35, 14), QPointF(24, 25), QPointF(20, 26), QPointF(21, 22)}));
}

void drawHandsUpMark(QPainter &p)
{
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Gold);
    p.drawEllipse(QRectF(3, 3, 39, 39));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A raised hand: the palm and four fingers, the thumb to the side.
    p.drawRoundedRect(QRectF(15, 20, 15, 13), 5, 5);
    // Fingers are 3.8 apart and 3.4 wide, giving x = 15, 18.8, 22.6 and 26.4. The outer two start
    // 3 lower, at y = 13 instead of 10. All of them end below y = 20, where the palm begins, so
    // the white shapes join without a gap.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(15 + i * 3.8, 10 + (i == 0 || i == 3 ? 3 : 0), 3.4, 14), 1.7, 1.7);
    // The thumb is turned about (15, 25), which needs the translation before the rotation. The
    // save and restore keep that transform from reaching whatever is painted next.
    p.save();
    p.translate(15, 25);
    p.rotate(-35);
    p.drawRoundedRect(QRectF(-7, -2, 8, 3.6), 1.8, 1.8);
    p.restore();
}

// Uses the pen and brush the caller has set. Ten points, 36 degrees apart, alternate between the
// outer and inner radius; starting at -90 degrees puts the first tip straight up, as y grows
// downwards. For the badge's star, centre (11, 10) and radii 7.5 and 3.2, the first point is (11,
// 2.5) and the second about (12.9, 7.4).
void drawStar(QPainter &p, const QPointF &centre, qreal outer, qreal inner)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    p.drawPolygon(star);
}

// A cream pill with a gold star on its left; the score stands in its right part.
void drawScoreBadge(QPainter &p)
{
    // A pen of width 1 centred on the half units fills whole pixels, so the border ends exactly at
    // 52 x 20. The corner radius of 9.5 is half the height of 19, which makes the ends full half
    // circles.
    p.setPen(QPen(QColor(0xe6, 0xc2, 0x6e), 1));
    p.setBrush(QColor(0xff, 0xf4, 0xd6));
    p.drawRoundedRect(QRectF(0.5, 0.5, 51, 19), 9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Gold);
    drawStar(p, QPointF(11, 10), 7.5, 3.2);
}

// A bare red microphone with no disc, in its own 12 x 15 coordinates. It draws its own strike,
// because drawStrike runs to (22, 23), far outside this picture.
void drawHintForbidMic(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Alert);
    p.drawRoundedRect(QRectF(3, 0.5, 6, 9), 3, 3);
    p.setPen(QPen(Alert, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath cup;
    cup.moveTo(1.5, 6);
    cup.quadTo(1.5, 11.5, 6, 11.5);
    cup.quadTo(10.5, 11.5, 10.5, 6);
    p.drawPath(cup);
    p.drawLine(QPointF(6, 11.5), QPointF(6, 14.5));
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1, 1.5), QPointF(11, 13.5));
}

void drawNoVideo(QPainter &p)
{
    // The gradient runs over the same 180 units as the picture's height; change both together.
    QLinearGradient ground(0, 0, 0, 180);
    ground.setColorAt(0, QColor(0x3a, 0x4e, 0x5c));
    ground.setColorAt(1, QColor(0x25, 0x33, 0x3d));
    p.fillRect(QRectF(0, 0, 320, 180), ground);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0xa0, 0xae));
    // The head ends at y = 98 and the shoulders begin at y = 104, which leaves a strip of
    // background between them as the neck.
    p.drawEllipse(QPointF(160, 72), 26, 26);
    QPainterPath shoulders;
    shoulders.moveTo(110, 150);
    shoulders.cubicTo(110, 112, 130, 104, 160, 104);
    shoulders.cubicTo(190, 104, 210, 112, 210, 150);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
}

void drawVideoMuteBackground(QPainter &p)
{
    p.setPen(Qt::NoPen);
    // Alpha 215 of 255 is about 84 percent, so what lies beneath still shows faintly. The colour
    // is flat and reaches every edge, so stretching does not distort it.
    p.setBrush(QColor(0x1c, 0x26, 0x2e, 215));
    p.drawRect(QRectF(0, 0, 30, 30));
}

void drawToolBarBackground(QPainter &p)
{
    p.setPen(QPen(QColor(0xd5, 0xe4, 0xe8), 1));
    p.setBrush(QColor(0xf4, 0xf8, 0xf9));
    // The path is left open at the top on purpose of its shape: the fill closes it by itself,
    // while the border follows only the sides and the rounded bottom. Calling closeSubpath would
    // add a line along the top edge.
    QPainterPath path;
    path.moveTo(0.5, 0);
    path.lineTo(0.5, 40);
    path.quadTo(0.5, 49.5, 10, 49.5);
    path.lineTo(30, 49.5);
    path.quadTo(39.5, 49.5, 39.5, 40);
    path.lineTo(39.5, 0);
    p.drawPath(path);
}

// The path is the exact lookup key, written without a leading ":/".
struct Entry
{
    const char *path;
    DrawnImage image;
};

// Gives every button the 30 x 30 size that drawDisc and the glyphs are laid out for.
DrawnImage button(std::function<void(QPainter &)> draw)
{
    return DrawnImage{30, 30, std::move(draw)};
}

// A lambda is needed where a drawing function takes more than the painter; the others are stored
// directly. The flags decide the look: "forbidmicrophone" passes offerMute as true and gets the
// crossed microphone on red, "microphone" passes false and gets the plain one on teal. A new
// picture needs an entry here whose size matches its drawing coordinates.
const Entry entries[] = {
    {"res/novideo.png", {320, 180, drawNoVideo}},
    {"res/video/hint_forbid_mic.png", {12, 15, drawHintForbidMic}},
    {"res/video/forbidmicrophone_normal.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Normal, true, false); })},
    {"res/video/forbidmicrophone_hover.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Hover, true, false); })},
    {"res/video/forbidmicrophone_press.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Pressed, true, false); })},
    {"res/video/microphone_normal.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Normal, false, false); })},
    {"res/video/microphone_hover.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Hover, false, false); })},
    {"res/video/microphone_press.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Pressed, false, false); })},
    {"res/video/forbidallmicrophone_normal.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Normal, true, true); })},
    {"res/video/forbidallmicrophone_hover.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Hover, true, true); })},
    {"res/video/forbidallmicrophone_press.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Pressed, true, true); })},
    {"res/video/allmicrophone_normal.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Normal, false, true); })},
    {"res/video/allmicrophone_hover.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Hover, false, true); })},
    {"res/video/allmicrophone_press.png", button([](QPainter &p) { drawMicrophoneButton(p, Face::Pressed, false, true); })},
    {"res/video/video_mute.png", button([](QPainter &p) { drawVideoButton(p, true); })},
    {"res/video/video_normal.png", button([](QPainter &p) { drawVideoButton(p, false); })},
    {"res/video/gift6_normal.png", button([](QPainter &p) { drawGift(p, Face::Normal); })},
    {"res/video/gift6_hover.png", button([](QPainter &p) { drawGift(p, Face::Hover); })},
    {"res/video/gift6_press.png", button([](QPainter &p) { drawGift(p, Face::Pressed); })},
    {"res/video/empower6_normal.png", button([](QPainter &p) { drawEmpower(p, Face::Normal, false); })},
    {"res/video/empower6_hover.png", button([](QPainter &p) { drawEmpower(p, Face::Hover, false); })},
    {"res/video/empower6_press.png", button([](QPainter &p) { drawEmpower(p, Face::Pressed, false); })},
    {"res/video/forbidempower6_normal.png", button([](QPainter &p) { drawEmpower(p, Face::Normal, true); })},
    {"res/video/forbidempower6_hover.png", button([](QPainter &p) { drawEmpower(p, Face::Hover, true); })},
    {"res/video/forbidempower6_press.png", button([](QPainter &p) { drawEmpower(p, Face::Pressed, true); })},
    {"res/video/empower_big.png", {45, 45, drawEmpowerMark}},
    {"res/video/handsup_big.png", {45, 45, drawHandsUpMark}},
    {"res/video/1v6haixing_score.png", {52, 20, drawScoreBadge}},
    {"res/video/video_mute_bg.png", {30, 30, drawVideoMuteBackground}},
    {"res/video/video_bottom.png", {40, 50, drawToolBarBackground}},
};

} // namespace

std::optional<DrawnImage> videoImageFor(const QString &path)
{
    // The comparison is exact and case-sensitive, so ":/res/novideo.png" does not match
    // "res/novideo.png". The first match wins, which would hide a later duplicate. The caller gets
    // a copy and cannot alter the table; an unknown or empty path gives nullopt.
    for (const Entry &entry : entries) {
        if (path == QLatin1String(entry.path))
            return entry.image;
    }
    return std::nullopt;
}
