// Draws the flat images of the resource files (popup backgrounds, buttons, close buttons, the mask,
// the main window's chrome, the bubble animation, tabs, chat pictures and emoticons, the chat's tool
// bar, notice and menu pictures, the default avatar, the login dialogs' pictures, the landing screen's
// panel, pop-up and user badge, the board's tool pop-ups, the courseware dialogs' pictures, the update
// forms' bar and marks, the drawing surface's cursors, marker and buttons, the floating controls
// over the courseware) and the programs' window icon; the families that draw in files of their own
// (videoimages.cpp, openclassimages.cpp, ...) are listed in familyImages below.
//
// Run at build time: drawimages <output folder> <path>... Each image named is written as
// <output folder>/<path>, the path being its name in the resource files (":/res/..." without the
// ":/"), in the format its suffix names (PNG, ICO or GIF); a path that is not drawn here fails the
// build. Change the shapes here and rebuild to redraw them; nothing but shapes and colours is used.
#include "interactiveimages.h"
#include "openclassimages.h"
#include "playerimages.h"
#include "popupmenuimages.h"
#include "rewardimages.h"
#include "pusherimages.h"
#include "videoimages.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

const QColor HeaderTeal(0x1a, 0x9e, 0x93);
const QColor PanelWhite(0xff, 0xff, 0xff);
const QColor YellowFaceColour(0xff, 0xd5, 0x4a), YellowLipColour(0xe6, 0xa5, 0x26);
const QColor PanelEdge(0xd5, 0xe4, 0xe8);

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A white panel with rounded corners and a teal title band across its top.
void drawPanel(QPainter &p, const QRectF &panel, qreal bandHeight)
{
    const QPainterPath shape = roundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 14);
    p.setPen(QPen(PanelEdge, 1));
    p.setBrush(PanelWhite);
    p.drawPath(shape);

    p.save();
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(HeaderTeal);
    p.drawRect(QRectF(panel.left(), panel.top(), panel.width(), bandHeight));
    p.restore();
}

// A white cross, optionally inside a translucent disc, for the close buttons of the title band.
void drawCross(QPainter &p, const QSizeF &size, bool disc)
{
    const QRectF box(QPointF(0, 0), size);
    if (disc) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 56));
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    const qreal inset = size.width() * 0.32;
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(inset, inset), QPointF(size.width() - inset, size.height() - inset));
    p.drawLine(QPointF(size.width() - inset, inset), QPointF(inset, size.height() - inset));
}

// A pill button: a face as high as the caption's box over a lip that reads as its edge.
void drawButton(QPainter &p, const QSizeF &faceSize, const QColor &face, const QColor &lip, bool pressed)
{
    const qreal radius = faceSize.height() / 2;
    p.setPen(Qt::NoPen);
    if (!pressed) {
        p.setBrush(lip);
        p.drawPath(roundedRect(QRectF(QPointF(1, 4), faceSize), radius));
    }
    p.setBrush(face);
    p.drawPath(roundedRect(QRectF(QPointF(1, pressed ? 2 : 0), faceSize), radius));
}

void drawSmallButton(QPainter &p, const QColor &face, const QColor &lip, bool pressed)
{
    drawButton(p, QSizeF(118, 40), face, lip, pressed);
}

// The larger popup button (146 x 46): a caption box of 146 x 42.
void drawLargeButton(QPainter &p, const QColor &face, const QColor &lip, bool pressed)
{
    drawButton(p, QSizeF(144, 42), face, lip, pressed);
}

// A dark translucent bar with rounded ends, on which the class bars write in white.
void drawClassBar(QPainter &p, const QSizeF &size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x3a, 0x4a, 215));
    p.drawPath(roundedRect(QRectF(QPointF(0, 0), size), std::min<qreal>(size.height() / 2, 20)));
}

// The yellow button at the right end of a class bar.
void drawBarButton(QPainter &p, const QSizeF &size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(YellowLipColour);
    p.drawPath(roundedRect(QRectF(QPointF(2, 4), size - QSizeF(4, 6)), (size.height() - 6) / 2));
    p.setBrush(YellowFaceColour);
    p.drawPath(roundedRect(QRectF(QPointF(2, 2), size - QSizeF(4, 7)), (size.height() - 7) / 2));
}

// A dark desktop taskbar with its start button, a few program icons and the clock area, and a
// dashed outline above it where a hidden bar slides in over the screen.
void drawTaskbar(QPainter &p)
{
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xb4), 1.2, Qt::DashLine));
    p.setBrush(QColor(0xe9, 0xf1, 0xf5));
    p.drawPath(roundedRect(QRectF(1, 1, 568, 24), 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0x36, 0x40));
    p.drawPath(roundedRect(QRectF(0, 28, 570, 32), 6));
    p.setBrush(QColor(0x3f, 0xa9, 0xf5));
    p.drawRect(QRectF(10, 34, 20, 20));
    const QColor icons[] = {QColor(0xf2, 0xb1, 0x34), QColor(0x1a, 0x9e, 0x93), QColor(0xd9, 0x5b, 0x5b)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(icons[i]);
        p.drawPath(roundedRect(QRectF(48 + i * 30, 36, 18, 16), 3));
    }
    p.setBrush(QColor(0x55, 0x63, 0x70));
    p.drawPath(roundedRect(QRectF(494, 37, 64, 14), 4));
}

// The picture shown when a class has ended: a panel with a large tick.
void drawClassEnded(QPainter &p)
{
    drawPanel(p, QRectF(0, 0, 480, 300), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(HeaderTeal);
    p.drawEllipse(QRectF(170, 60, 140, 140));
    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(205, 132), QPointF(232, 160), QPointF(278, 104)}));
    p.setPen(Qt::NoPen);
    p.setBrush(PanelEdge);
    p.drawPath(roundedRect(QRectF(150, 232, 180, 14), 7));
}

// The window icon: a teal tile with a white board and a pointer across it.
void drawLogo(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(HeaderTeal);
    p.drawPath(roundedRect(QRectF(2, 2, 60, 60), 14));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(12, 16, 40, 28), 4));
    p.drawRect(QRectF(30, 44, 4, 8));
    p.drawPath(roundedRect(QRectF(22, 50, 20, 4), 2));
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawPolygon(QPolygonF({QPointF(26, 24), QPointF(42, 31), QPointF(33, 33), QPointF(30, 41)}));
}

// The helper's window icon: the logo's square with an arrow going up out of a tray.
void drawHelperIcon(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(HeaderTeal);
    p.drawPath(roundedRect(QRectF(2, 2, 60, 60), 14));
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(16, 36), QPointF(16, 48), QPointF(48, 48), QPointF(48, 36)}));
    p.drawLine(QPointF(32, 14), QPointF(32, 38));
    p.drawPolyline(QPolygonF({QPointF(22, 24), QPointF(32, 14), QPointF(42, 24)}));
}

// The log daemon's window icon: the logo's square with a page of log lines and a watching eye.
void drawDaemonIcon(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(HeaderTeal);
    p.drawPath(roundedRect(QRectF(2, 2, 60, 60), 14));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(14, 12, 30, 40), 4));
    p.setPen(QPen(HeaderTeal, 3, Qt::SolidLine, Qt::RoundCap));
    for (const qreal y : {22.0, 30.0, 38.0})
        p.drawLine(QPointF(20, y), QPointF(38, y));
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawEllipse(QRectF(36, 34, 20, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x25, 0x47, 0x5c));
    p.drawEllipse(QRectF(42, 40, 8, 8));
}

// The window-button strip: a small boat whose deck carries the buttons (24 x 24 from x 50, y 15)
// and whose mast with a pennant fills the bow.
void drawBoat(QPainter &p, qreal width)
{
    const QColor hull(0x8a, 0x5a, 0x2b), plank(0xb0, 0x7a, 0x3e), rim(0xe8, 0xc3, 0x84);
    p.setPen(Qt::NoPen);
    p.setBrush(hull);
    p.drawPolygon(QPolygonF({QPointF(8, 10), QPointF(width - 4, 10), QPointF(width - 18, 50), QPointF(30, 50)}));
    p.setBrush(plank);
    p.drawPolygon(QPolygonF({QPointF(12, 13), QPointF(width - 9, 13), QPointF(width - 21, 46), QPointF(33, 46)}));
    p.setPen(QPen(rim, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 10), QPointF(width - 4, 10));
    p.setPen(QPen(QColor(0x5e, 0x3c, 0x1c), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 12), QPointF(26, 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x6b, 0x5a));
    p.drawPolygon(QPolygonF({QPointF(27, 1), QPointF(44, 4.5), QPointF(27, 8)}));
}

// The face of a window button: a disc that lightens under the mouse and darkens when pressed.
enum class ButtonState { Normal, Hover, Pressed };

void drawButtonFace(QPainter &p, ButtonState state)
{
    const QColor faces[] = {QColor(0x2f, 0x9c, 0xe0), QColor(0x52, 0xb6, 0xf2), QColor(0x1d, 0x78, 0xb4)};
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    p.setBrush(faces[static_cast<int>(state)]);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void drawSettings(QPainter &p, ButtonState state)
{
    drawButtonFace(p, state);
    const QPointF c(12, 12);
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(c + QPointF(qCos(a), qSin(a)) * 5, c + QPointF(qCos(a), qSin(a)) * 7.5);
    }
    p.drawEllipse(c, 4.2, 4.2);
}

void drawMinimize(QPainter &p, ButtonState state)
{
    drawButtonFace(p, state);
    p.drawLine(QPointF(7, 12.5), QPointF(17, 12.5));
}

void drawClose(QPainter &p, ButtonState state)
{
    drawButtonFace(p, state);
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

// The class title's sign: a cream plate on two ropes; the name goes on it from y 20.
void drawTitleSign(QPainter &p)
{
    p.setPen(QPen(QColor(0x9c, 0x7a, 0x45), 2));
    p.drawLine(QPointF(60, 0), QPointF(60, 12));
    p.drawLine(QPointF(340, 0), QPointF(340, 12));
    p.setPen(QPen(QColor(0xd6, 0xaa, 0x5a), 2));
    p.setBrush(QColor(0xff, 0xec, 0xb3));
    p.drawPath(roundedRect(QRectF(4, 11, 392, 46), 12));
    p.setPen(QPen(QColor(0xf5, 0xd6, 0x8c), 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(10, 16, 380, 36), 9));
}

// Frame n (1 to 45) of a rising bubble: it swells a little and wobbles, its highlight drifting.
void drawBubble(QPainter &p, int n)
{
    const qreal t = (n - 1) / 44.0;
    const qreal wobble = qSin(t * 6 * M_PI);
    const qreal r = 10 + 4 * t;
    const QPointF c(20, 20);
    const qreal rx = r * (1 + 0.08 * wobble);
    const qreal ry = r * (1 - 0.08 * wobble);
    QRadialGradient fill(c + QPointF(-rx * 0.3, -ry * 0.3), r * 1.2);
    fill.setColorAt(0, QColor(255, 255, 255, 40));
    fill.setColorAt(0.8, QColor(200, 240, 255, 70));
    fill.setColorAt(1, QColor(255, 255, 255, 150));
    p.setPen(QPen(QColor(255, 255, 255, 190), 1.4));
    p.setBrush(fill);
    p.drawEllipse(c, rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(c + QPointF(-rx * 0.4, -ry * (0.45 + 0.05 * wobble)), rx * 0.22, ry * 0.14);
}

// A tab (scaled to each tab's width): rounded at the top, open at the bottom onto the page.
void drawTab(QPainter &p, bool selected)
{
    QPainterPath path;
    path.moveTo(0.5, 36);
    path.lineTo(0.5, 10);
    path.quadTo(0.5, 0.5, 10, 0.5);
    path.lineTo(110, 0.5);
    path.quadTo(119.5, 0.5, 119.5, 10);
    path.lineTo(119.5, 36);
    p.setPen(QPen(selected ? QColor(0xa0, 0xa0, 0xa0) : QColor(0xc4, 0xd0, 0xd8), 1));
    p.setBrush(selected ? QColor(Qt::white) : QColor(0xe4, 0xee, 0xf4));
    p.drawPath(path);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x17, 0xd0, 0xf1));
        p.drawPath(roundedRect(QRectF(30, 4, 60, 3), 1.5));
    }
}

// The chat's "too fast" tip: a white bubble with a blue rim, the text centred on it.
void drawChatTip(QPainter &p)
{
    p.setPen(QPen(QColor(0x00, 0xaf, 0xf5), 1.2));
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawPath(roundedRect(QRectF(1, 1, 218, 38), 10));
}

// The rounded text input's frame, stretched by nine-patch with 40 x 10 corners.
void drawNoticeInput(QPainter &p)
{
    p.setPen(QPen(PanelEdge, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(1, 1, 98, 28), 9));
}

// The drawing surface's pictures: the laser marker, the cursors' pictures, the undo and redo
// arrows, the screenshot button's camera and the result badge's marks, the text box's cancel.

// A red dot in a soft glow: another participant's laser pointer.
void drawLaserMarker(QPainter &p)
{
    QRadialGradient glow(QPointF(12, 12), 12);
    glow.setColorAt(0.0, QColor(255, 60, 40, 200));
    glow.setColorAt(0.45, QColor(255, 60, 40, 120));
    glow.setColorAt(1.0, QColor(255, 60, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(0, 0, 24, 24));
    p.setBrush(QColor(230, 20, 10));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(QRectF(7, 7, 10, 10));
}

// A light disc with a grey rim: the eraser cursor, scaled to the eraser's size.
void drawEraserCursor(QPainter &p)
{
    p.setPen(QPen(QColor(90, 100, 110), 2));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(1, 1, 44, 44));
    p.setPen(QPen(QColor(90, 100, 110, 140), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(9, 9, 28, 28));
}

// A pencil whose tip is the picture's top-left corner, the cursor's hot spot.
void drawPenCursor(QPainter &p)
{
    QPolygonF body;
    body << QPointF(7, 3) << QPointF(29, 25) << QPointF(25, 29) << QPointF(3, 7);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(255, 196, 60));
    p.drawPolygon(body);
    QPolygonF tip;
    tip << QPointF(0.5, 0.5) << QPointF(7, 3) << QPointF(3, 7);
    p.setBrush(QColor(250, 228, 190));
    p.drawPolygon(tip);
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF() << QPointF(0.5, 0.5) << QPointF(3, 1.6) << QPointF(1.6, 3));
    p.setBrush(QColor(236, 110, 120));
    p.drawPolygon(QPolygonF() << QPointF(29, 25) << QPointF(31, 27) << QPointF(27, 31) << QPointF(25, 29));
}

// A thin cross: the cursor of the shapes and the text.
void drawShapeCursor(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.drawLine(6, 0, 6, 12);
    p.drawLine(0, 6, 12, 6);
    p.setPen(QPen(Qt::white, 1));
    p.drawPoint(6, 6);
}

// A cloud of dots.
void drawSprayCursor(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    const QPointF dots[] = {{12, 12}, {8, 9}, {15, 7}, {17, 14}, {10, 16}, {5, 13}, {13, 19}, {19, 10}, {7, 5}, {18, 18}};
    for (const QPointF &dot : dots)
        p.drawEllipse(dot, 1.3, 1.3);
}

// A curved arrow pointing left (undo) or right (redo), white, or pale when disabled.
void drawUndoArrow(QPainter &p, bool redo, bool enabled)
{
    if (redo) {
        p.translate(20, 0);
        p.scale(-1, 1);
    }
    const QColor ink = enabled ? QColor(Qt::white) : QColor(255, 255, 255, 110);
    QPainterPath bend;
    bend.moveTo(5, 5);
    bend.lineTo(12, 5);
    bend.cubicTo(19, 5, 19, 13, 12, 13);
    bend.lineTo(8, 13);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF() << QPointF(0.5, 5) << QPointF(6, 0.5) << QPointF(6, 9.5));
}

// A small white camera.
void drawCamera(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(0.5, 3.5, 15, 11), 2));
    p.drawRect(QRectF(5, 1.5, 6, 3));
    p.setBrush(QColor(2, 81, 140));
    p.drawEllipse(QPointF(8, 9), 3.4, 3.4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 9), 1.6, 1.6);
}

// A small white microphone on its stand.
void drawMicrophone(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(6.5, 1, 7, 11), 3.5));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 4, 12, 11), 200 * 16, 140 * 16);
    p.drawLine(QPointF(10, 15), QPointF(10, 18));
    p.drawLine(QPointF(7, 18.5), QPointF(13, 18.5));
}

// The microphone bar's track, and its fill (green to yellow, tiled over the level's share).
void drawMicTrack(QPainter &p, bool filled)
{
    p.setPen(Qt::NoPen);
    if (filled) {
        QLinearGradient fill(0, 0, 75, 0);
        fill.setColorAt(0, QColor(0x3c, 0xd2, 0x6e));
        fill.setColorAt(1, QColor(0xf5, 0xd2, 0x3c));
        p.setBrush(fill);
    } else {
        p.setBrush(QColor(0x0b, 0x3a, 0x63));
    }
    p.drawPath(roundedRect(QRectF(0, 0, 75, 8), 4));
}

// A green disc with a tick, or a red one with a cross.
void drawResultMark(QPainter &p, bool success)
{
    p.setPen(Qt::NoPen);
    p.setBrush(success ? QColor(46, 170, 90) : QColor(220, 60, 50));
    p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (success) {
        p.drawPolyline(QPolygonF() << QPointF(5.5, 10.5) << QPointF(8.8, 13.8) << QPointF(14.5, 6.5));
    } else {
        p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
        p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
    }
}

// A grey cross in a light disc: cancels the text being typed.
void drawTextCancel(QPainter &p)
{
    p.setPen(QPen(QColor(120, 130, 140), 1));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(QColor(90, 100, 110), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
}

// A chat bubble (stretched by nine-patch with 10 x 10 corners): a rounded body with a small
// tail in the top corner on the sender's side.
void drawChatBubble(QPainter &p, bool own)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(5.5, 0.5, 29, 29), 7, 7);
    QPainterPath tail;
    if (own)
        tail.addPolygon(QPolygonF({QPointF(30, 3), QPointF(39.5, 1.5), QPointF(34, 9)}));
    else
        tail.addPolygon(QPolygonF({QPointF(10, 3), QPointF(0.5, 1.5), QPointF(6, 9)}));
    p.setPen(QPen(own ? QColor(0xa9, 0xd6, 0xf0) : QColor(0xd9, 0xe1, 0xe7), 1));
    p.setBrush(own ? QColor(0xd9, 0xf0, 0xfc) : QColor(Qt::white));
    p.drawPath(body.united(tail).simplified());
}

// The send button of the message entry: a paper plane on a blue pill.
void drawSendButton(QPainter &p, ButtonState state)
{
    const QColor faces[] = {QColor(0x2f, 0x9c, 0xe0), QColor(0x52, 0xb6, 0xf2), QColor(0x1d, 0x78, 0xb4)};
    p.setPen(Qt::NoPen);
    p.setBrush(faces[static_cast<int>(state)]);
    p.drawPath(roundedRect(QRectF(0, 0, 40, 20), 10));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(13, 5), QPointF(29, 10), QPointF(13, 15), QPointF(16, 10)}));
}

// The picture of a user without one of their own: a head and shoulders on a grey square.
void drawDefaultAvatar(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 48, 48), QColor(0xc9, 0xd3, 0xdb));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf7, 0xf9));
    p.drawEllipse(QPointF(24, 19), 9, 9);
    p.drawEllipse(QRectF(7, 33, 34, 30));
}

// Emoticon n (1 to 24): a round face; its eyes and mouth follow from the number.
void drawEmoticon(QPainter &p, int n)
{
    const QColor faces[] = {QColor(0xff, 0xd5, 0x4a), QColor(0xff, 0xc2, 0x3d), QColor(0xff, 0xdf, 0x6e)};
    const QColor ink(0x5b, 0x3a, 0x1a);
    const int eyes = (n - 1) % 4;
    const int mouth = ((n - 1) / 4) % 6;
    p.setPen(QPen(QColor(0xe0, 0x9a, 0x1e), 1.5));
    p.setBrush(faces[(n - 1) % 3]);
    p.drawEllipse(QRectF(2, 2, 44, 44));

    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const qreal x : {16.0, 32.0}) {
        switch (eyes) {
        case 0: // dots
            p.setBrush(ink);
            p.drawEllipse(QPointF(x, 19), 2.6, 3.2);
            break;
        case 1: // happy arcs
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(x - 5, 16, 10, 8), 0, 180 * 16);
            break;
        case 2: // closed
            p.drawLine(QPointF(x - 4.5, 19), QPointF(x + 4.5, 19));
            break;
        default: // wide open
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x, 19), 4.5, 5);
            p.setBrush(ink);
            p.drawEllipse(QPointF(x, 20), 2, 2.4);
            break;
        }
    }

    p.setBrush(Qt::NoBrush);
    switch (mouth) {
    case 0: // smile
        p.drawArc(QRectF(14, 20, 20, 16), 200 * 16, 140 * 16);
        break;
    case 1: // laugh
        p.setBrush(QColor(0xb8, 0x3b, 0x3b));
        p.drawChord(QRectF(14, 24, 20, 14), 180 * 16, 180 * 16);
        break;
    case 2: // flat
        p.drawLine(QPointF(18, 33), QPointF(30, 33));
        break;
    case 3: // sad
        p.drawArc(QRectF(15, 31, 18, 12), 30 * 16, 120 * 16);
        break;
    case 4: // surprised
        p.setBrush(QColor(0xb8, 0x3b, 0x3b));
        p.drawEllipse(QPointF(24, 33), 4, 5);
        break;
    default: // tongue out
        p.drawLine(QPointF(17, 31), QPointF(31, 31));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0x6e, 0x7d));
        p.drawChord(QRectF(20, 26, 9, 12), 180 * 16, 180 * 16);
        break;
    }
    if (n % 5 == 0) { // blushing
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf4, 0x8f, 0x8f, 150));
        p.drawEllipse(QPointF(11, 28), 4, 2.5);
        p.drawEllipse(QPointF(37, 28), 4, 2.5);
    }
}

// The tool pop-ups of the board. A pop-up that opens beside the tool bar points at it with a
// small arrow in the middle of the edge next to the bar: the "_left" pictures are those of the
// pop-ups that open to the left of the bar (arrow on the right edge), the others of those that
// open to its right (arrow on the left edge).
const QColor PopupEdge(0xc9, 0xdb, 0xe3);
const QColor PopupFace(0xff, 0xff, 0xff, 246);

void drawPointingPanel(QPainter &p, const QSizeF &size, bool openToTheLeft, qreal arrow, qreal radius)
{
    const qreal w = size.width(), h = size.height(), mid = h / 2;
    const QRectF body = openToTheLeft ? QRectF(0.5, 0.5, w - arrow - 1, h - 1) : QRectF(arrow + 0.5, 0.5, w - arrow - 1, h - 1);
    QPainterPath path = roundedRect(body, radius);
    QPainterPath tip;
    if (openToTheLeft)
        tip.addPolygon(QPolygonF({QPointF(body.right() - 1, mid - arrow), QPointF(w - 0.5, mid), QPointF(body.right() - 1, mid + arrow)}));
    else
        tip.addPolygon(QPolygonF({QPointF(body.left() + 1, mid - arrow), QPointF(0.5, mid), QPointF(body.left() + 1, mid + arrow)}));
    path = path.united(tip);
    p.setPen(QPen(PopupEdge, 1));
    p.setBrush(PopupFace);
    p.drawPath(path);
}

// The chat panel's tool bar, notices and per-user menus.
const QColor ChatInk(0x6b, 0x86, 0x97), ChatActive(0x00, 0xaf, 0xf5), ChatAlert(0xf0, 0x6a, 0x3c);

// A tool-bar button's ground: a soft disc, tinted while its state is on.
void drawToolDisc(QPainter &p, bool on)
{
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0x00, 0xaf, 0xf5, 40) : QColor(0x6b, 0x86, 0x97, 22));
    p.drawEllipse(QRectF(1, 1, 24, 24));
}

// The clear button: a bin.
void drawClearIcon(QPainter &p)
{
    drawToolDisc(p, false);
    p.setPen(QPen(ChatInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(7.5, 8.5), QPointF(18.5, 8.5));
    p.drawLine(QPointF(11, 6.5), QPointF(15, 6.5));
    p.drawPolyline(QPolygonF({QPointF(9, 10), QPointF(10, 19), QPointF(16, 19), QPointF(17, 10)}));
}

// Only the teacher's messages: a teacher's head and shoulders; filled blue while the filter is on.
void drawOnlyTeacherIcon(QPainter &p, bool on)
{
    drawToolDisc(p, on);
    const QColor ink = on ? ChatActive : ChatInk;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(13, 10), 3.6, 3.6);
    QPainterPath shoulders;
    shoulders.moveTo(6.5, 20.5);
    shoulders.cubicTo(7, 14.5, 19, 14.5, 19.5, 20.5);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    // the mortarboard
    p.drawPolygon(QPolygonF({QPointF(8, 6.5), QPointF(13, 4), QPointF(18, 6.5), QPointF(13, 9)}));
}

// The room's chat lock: a speech bubble to close the chat, the bubble struck through to open it.
void drawLockIcon(QPainter &p, bool locked)
{
    drawToolDisc(p, locked);
    const QColor ink = locked ? ChatAlert : ChatInk;
    QPainterPath bubble = roundedRect(QRectF(6.5, 7, 13, 9.5), 3.5);
    QPainterPath tail;
    tail.addPolygon(QPolygonF({QPointF(9, 15.5), QPointF(8.5, 20), QPointF(13, 15.5)}));
    p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bubble.united(tail).simplified());
    if (locked) {
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 20), QPointF(20, 5.5));
    }
}

// The quick survey: a checked list.
void drawQuickSurveyIcon(QPainter &p)
{
    drawToolDisc(p, false);
    p.setPen(QPen(ChatInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(7.5, 6, 11, 14), 2));
    p.drawPolyline(QPolygonF({QPointF(9.5, 10), QPointF(11, 11.5), QPointF(13.5, 8.5)}));
    p.drawLine(QPointF(10, 15), QPointF(16, 15));
    p.drawLine(QPointF(10, 17.5), QPointF(14, 17.5));
}

// The praise list: a star over a stand.
void drawPraiseListIcon(QPainter &p)
{
    drawToolDisc(p, false);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal radius = (i % 2 == 0) ? 6.5 : 2.8;
        star << QPointF(13 + radius * qCos(angle), 11.5 + radius * qSin(angle));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xb4, 0x1e));
    p.drawPolygon(star);
    p.setBrush(ChatInk);
    p.drawRect(QRectF(9, 19, 8, 1.8));
}

// The group competition: two facing flags, red and blue.
void drawGroupPkIcon(QPainter &p)
{
    drawToolDisc(p, false);
    p.setPen(QPen(ChatInk, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 6), QPointF(7, 20));
    p.drawLine(QPointF(19, 6), QPointF(19, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xee, 0x4b, 0x3f));
    p.drawPolygon(QPolygonF({QPointF(7.5, 6), QPointF(12.5, 8.5), QPointF(7.5, 11)}));
    p.setBrush(QColor(0x2f, 0x9c, 0xe0));
    p.drawPolygon(QPolygonF({QPointF(18.5, 6), QPointF(13.5, 8.5), QPointF(18.5, 11)}));
}

// The tool bar's tip: a light panel whose point, at the foot, shows at the button; stretched to the text.
void drawToolTipBelow(QPainter &p)
{
    QPainterPath body = roundedRect(QRectF(0.5, 0.5, 85, 31), 6);
    QPainterPath point;
    point.addPolygon(QPolygonF({QPointF(36, 31), QPointF(43, 37.5), QPointF(50, 31)}));
    p.setPen(QPen(PopupEdge, 1));
    p.setBrush(PopupFace);
    p.drawPath(body.united(point).simplified());
}

// The notice banner's delete button: a small cross in the notice's orange.
void drawDeleteNotice(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xa9, 0x00, 60));
    p.drawEllipse(QRectF(0, 0, 14, 14));
    p.setPen(QPen(QColor(0xf0, 0x8c, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
}

// The user list's marks. Forbidden to chat: a red disc with a white bar, over an avatar's corner.
void drawForbidChatMark(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0xf0, 0x3c, 0x3c));
    p.drawEllipse(QRectF(0.5, 0.5, 10, 10));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 5.5), QPointF(8, 5.5));
}

// On a phone: a small handset outline with its screen.
void drawPhoneMark(QPainter &p)
{
    p.setPen(QPen(QColor(0x64, 0x68, 0x6d), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, 6, 10), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x64, 0x68, 0x6d));
    p.drawRect(QRectF(2.5, 8, 2, 1));
}

// Holding the grant: a blue pen over a disc.
void drawGrantMark(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0xcd, 0xf0));
    p.drawEllipse(QRectF(0, 0, 16, 16));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 11), QPointF(11, 5));
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 12), QPointF(4.5, 11.5));
}

// A per-user menu's ground: a white card with a soft edge and shadow, sized for its rows.
void drawMenuCard(QPainter &p, const QSizeF &size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawPath(roundedRect(QRectF(2, 3, size.width() - 3, size.height() - 3), 8));
    p.setPen(QPen(PopupEdge, 1));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(0.5, 0.5, size.width() - 3, size.height() - 3), 8));
}

// The eight swatches in their 30 x 30 cells, row by row, as the colour pop-ups lay them out.
const QColor Swatches[8] = {QColor(238, 47, 35),  QColor(252, 235, 4),  QColor(23, 55, 94),    QColor(0, 176, 80),
                            QColor(144, 52, 239), QColor(228, 108, 10), QColor(230, 230, 230), QColor(0, 0, 0)};

void drawSwatch(QPainter &p, const QPointF &origin, const QColor &color)
{
    p.setPen(QPen(color.lightness() > 200 ? QColor(0xb8, 0xc2, 0xc8) : color.darker(115), 1));
    p.setBrush(color);
    p.drawPath(roundedRect(QRectF(origin + QPointF(3.5, 3.5), QSizeF(23, 23)), 5));
}

void drawSwatchGrid(QPainter &p)
{
    for (int cell = 0; cell < 8; ++cell)
        drawSwatch(p, QPointF(30 * (cell % 4), 30 * (cell / 4)), Swatches[cell]);
}

// The mark of a chosen swatch: the swatch in a white-rimmed, cyan-edged square with a white tick.
void drawSwatchMark(QPainter &p, const QColor &color)
{
    p.setPen(QPen(QColor(1, 205, 240), 2));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(1, 1, 28, 28), 6));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(roundedRect(QRectF(4, 4, 22, 22), 4));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(9, 15.5), QPointF(13.5, 20), QPointF(21, 10.5)}));
}

// A text-size button: the letter A drawn as strokes, its height by size; chosen, it turns cyan on a
// pale blue ground.
void drawTextSize(QPainter &p, qreal letterHeight, bool chosen)
{
    const QSizeF size(34, 32);
    if (chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe7, 0xf6, 0xff));
        p.drawPath(roundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 6));
    }
    const QColor ink = chosen ? QColor(0x00, 0xb4, 0xe6) : QColor(0x64, 0x68, 0x6d);
    const qreal bottom = 26, top = bottom - letterHeight, halfWidth = letterHeight * 0.42;
    const qreal cx = size.width() / 2;
    p.setPen(QPen(ink, letterHeight > 14 ? 2.6 : 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(cx - halfWidth, bottom), QPointF(cx, top), QPointF(cx + halfWidth, bottom)}));
    const qreal barY = bottom - letterHeight * 0.38;
    const qreal barHalf = halfWidth * 0.62; // where the crossbar meets the legs
    p.drawLine(QPointF(cx - barHalf, barY), QPointF(cx + barHalf, barY));
}

// The drop-down arrow of the small dialogs' boxes.
void drawComboArrow(QPainter &p)
{
    p.setPen(QPen(QColor(0x00, 0xcd, 0xf0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(1.5, 2), QPointF(5, 5.5), QPointF(8.5, 2)}));
}

// A class-mode picture (154 x 92): a card with a small screen; the courseware mode shows a slide
// inside a window frame, the full-screen mode the slide filling the screen. A selected card is
// bright with a yellow rim; an unselected one is dimmed, as the dialog writes the caption over it.
void drawClassMode(QPainter &p, bool fullScreen, bool selected)
{
    const QRectF card(2, 2, 150, 88);
    p.setPen(selected ? QPen(QColor(0xff, 0xc8, 0x2e), 3) : QPen(QColor(0xd5, 0xe4, 0xe8), 1));
    p.setBrush(selected ? QColor(0x1a, 0x9e, 0x93) : QColor(0x7f, 0x9e, 0xa6));
    p.drawPath(roundedRect(card, 10));

    const QRectF screen(37, 12, 80, 50);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x33, 0x3a));
    p.drawRoundedRect(screen, 3, 3);
    p.drawRect(QRectF(71, 62, 12, 6));
    p.drawRoundedRect(QRectF(61, 67, 32, 4), 2, 2);
    const QRectF slide = fullScreen ? screen.adjusted(3, 3, -3, -3) : QRectF(50, 22, 54, 32);
    // Unselected, the slide is dark enough for the white caption written over it.
    p.setBrush(selected ? QColor(0xff, 0xff, 0xff) : QColor(0x4f, 0x63, 0x6b));
    p.drawRect(slide);
    p.setBrush(selected ? QColor(0xff, 0xd5, 0x4a) : QColor(0x66, 0x7a, 0x82));
    p.drawRect(QRectF(slide.left() + 4, slide.top() + 4, slide.width() * 0.5, 5));
    if (!fullScreen) {
        p.setPen(QPen(QColor(0xff, 0xd5, 0x4a), 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(slide.adjusted(-2, -2, 2, 2));
    }
}

// The countdown's face: a teal stopwatch with its crown, on which the time is written in white.
void drawCountdown(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x13, 0x7f, 0x76));
    p.drawPath(roundedRect(QRectF(52, 4, 16, 10), 3));
    p.save();
    p.translate(60, 64);
    p.rotate(45);
    p.drawPath(roundedRect(QRectF(-5, -56, 10, 9), 2));
    p.restore();
    p.setBrush(QColor(0xbe, 0xe9, 0xf5));
    p.drawEllipse(QPointF(60, 64), 54, 54);
    p.setBrush(HeaderTeal);
    p.drawEllipse(QPointF(60, 64), 47, 47);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        const QPointF dir(qSin(a), -qCos(a));
        p.drawLine(QPointF(60, 64) + dir * 39, QPointF(60, 64) + dir * 43);
    }
}

// The login dialogs (490 x 480): a deep teal card with a lighter band at its top, on which the
// logo (at 210, 110), the version text (at 325, 175) and the close button (at 380, 75) sit; the
// inputs, the login button and white link texts below it from y 200.
const QColor LoginCard(0x14, 0x4a, 0x63), LoginCardLow(0x0e, 0x36, 0x4a), LoginBand(0x1f, 0x7f, 0x9a);

void drawLoginBackground(QPainter &p)
{
    const QRectF card(55, 45, 380, 425);
    const QPainterPath shape = roundedRect(card, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40)); // a soft shadow under the card
    p.drawPath(roundedRect(card.translated(0, 4), 18));
    QLinearGradient body(card.topLeft(), card.bottomLeft());
    body.setColorAt(0, LoginCard);
    body.setColorAt(1, LoginCardLow);
    p.setBrush(body);
    p.drawPath(shape);
    p.save();
    p.setClipPath(shape);
    QLinearGradient band(QPointF(0, 45), QPointF(0, 195));
    band.setColorAt(0, LoginBand.lighter(115));
    band.setColorAt(1, LoginBand);
    p.setBrush(band);
    p.drawRect(QRectF(card.left(), card.top(), card.width(), 150));
    // Two quiet waves across the band's foot.
    p.setBrush(QColor(255, 255, 255, 26));
    QPainterPath wave;
    wave.moveTo(card.left(), 178);
    wave.cubicTo(150, 150, 300, 205, card.right(), 168);
    wave.lineTo(card.right(), 195);
    wave.lineTo(card.left(), 195);
    p.drawPath(wave);
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 18));
}

// The product's mark: an open book under a rising sun.
void drawLoginLogo(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd5, 0x4a));
    p.drawEllipse(QRectF(23, 2, 24, 24));
    p.setBrush(Qt::white);
    QPainterPath left, right;
    left.moveTo(35, 26);
    left.cubicTo(26, 20, 12, 20, 3, 24);
    left.lineTo(3, 52);
    left.cubicTo(12, 48, 26, 48, 35, 54);
    right.moveTo(35, 26);
    right.cubicTo(44, 20, 58, 20, 67, 24);
    right.lineTo(67, 52);
    right.cubicTo(58, 48, 44, 48, 35, 54);
    p.drawPath(left);
    p.setBrush(QColor(0xe4, 0xf4, 0xf8));
    p.drawPath(right);
    p.setPen(QPen(LoginBand, 1.4));
    p.drawLine(QPointF(35, 27), QPointF(35, 53));
}

// The inputs: white rounded fields with a light rim (the field paints them 10 wider).
void drawLoginInput(QPainter &p, qreal width)
{
    p.setPen(QPen(QColor(0xb9, 0xdc, 0xe6), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(1, 1, width - 2, 38), 19));
}

void drawLoginTip(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1b, 0x1b, 0x1b, 200));
    p.drawPath(roundedRect(QRectF(0, 0, 301, 51), 12));
}

// The automatic-login box, empty or ticked.
void drawLoginCheck(QPainter &p, bool ticked)
{
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(ticked ? QColor(0xff, 0xd5, 0x4a) : QColor(255, 255, 255, 30));
    p.drawPath(roundedRect(QRectF(1, 1, 14, 14), 3));
    if (ticked) {
        p.setPen(QPen(LoginCardLow, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 5)}));
    }
}

// The landing screen's personal panel and the classroom's user badge.
const QColor LandingInk(0x25, 0x47, 0x5c), LandingSky(0x2f, 0x9c, 0xe0), LandingSea(0x1a, 0x7f, 0xb0);

// A white sheet with a soft edge, drawn for nine-patch scaling (corners of 100 pixels).
void drawTableBackground(QPainter &p)
{
    p.setPen(QPen(PanelEdge, 2));
    p.setBrush(PanelWhite);
    p.drawPath(roundedRect(QRectF(1, 1, 298, 298), 18));
}

void drawGreyCross(QPainter &p)
{
    p.setPen(QPen(QColor(0x90, 0x99, 0xa2), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void drawFolder(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xb3, 0x3b));
    p.drawPath(roundedRect(QRectF(1, 3, 8, 5), 1.5));
    p.setBrush(QColor(0xff, 0xc8, 0x57));
    p.drawPath(roundedRect(QRectF(1, 5, 18, 12), 2));
}

void drawSettingButton(QPainter &p, ButtonState state)
{
    const QColor faces[] = {LandingSky, QColor(0x52, 0xb6, 0xf2), QColor(0x1d, 0x78, 0xb4)};
    p.setPen(Qt::NoPen);
    p.setBrush(faces[static_cast<int>(state)]);
    p.drawPath(roundedRect(QRectF(0, 0, 100, 30), 15));
}

void drawGear(QPainter &p)
{
    const QPointF c(8, 8);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(c + QPointF(qCos(a), qSin(a)) * 4.5, c + QPointF(qCos(a), qSin(a)) * 7);
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 3.6, 3.6);
}

// Two arrows chasing each other: switch the person.
void drawSwitchPerson(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xdf, 0xee, 0xf3));
    p.drawEllipse(QRectF(0, 0, 24, 24));
    p.setPen(QPen(LandingSea, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(6, 9), QPointF(18, 9));
    p.drawPolyline(QPolygonF({QPointF(15, 6), QPointF(18, 9), QPointF(15, 12)}));
    p.drawLine(QPointF(18, 15), QPointF(6, 15));
    p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(6, 15), QPointF(9, 18)}));
}

void drawMomentBackground(QPainter &p)
{
    p.setPen(QPen(PanelEdge, 1));
    p.setBrush(QColor(0xf3, 0xf9, 0xfc));
    p.drawPath(roundedRect(QRectF(0.5, 0.5, 89, 89), 14));
}

// A small board on an easel: the temporary classroom.
void drawMomentClassroom(QPainter &p)
{
    p.setPen(QPen(LandingInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 28), QPointF(12, 34));
    p.drawLine(QPointF(32, 28), QPointF(36, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x80, 0x7a));
    p.drawPath(roundedRect(QRectF(4, 2, 40, 27), 3));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(28, 10));
    p.drawLine(QPointF(10, 16), QPointF(36, 16));
    p.drawLine(QPointF(10, 22), QPointF(22, 22));
}

void drawPopupSheet(QPainter &p, const QSizeF &size)
{
    p.setPen(QPen(PopupEdge, 1));
    p.setBrush(PanelWhite);
    p.drawPath(roundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 8));
}

// The shell icon of the badge: a starfish on the left of a 52 x 20 strip (the count is drawn beside it).
void drawStarfish(QPainter &p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal r = (i % 2) ? 4 : 9.5;
        star << QPointF(10 + r * qCos(a), 10.5 + r * qSin(a));
    }
    p.setPen(QPen(QColor(0xe0, 0x6a, 0x1e), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0x8a, 0x1f));
    p.drawPolygon(star);
}

void drawNameBand(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0e, 0x36, 0x4a, 200));
    p.drawPath(roundedRect(QRectF(0, 6, 150, 58), 29));
}

void drawWave(QPainter &p, const QSizeF &size, const QColor &color)
{
    QPainterPath wave;
    wave.moveTo(0, size.height());
    const qreal step = size.width() / 4;
    wave.lineTo(0, size.height() * 0.5);
    for (int i = 0; i < 4; ++i)
        wave.quadTo(QPointF(step * i + step / 2, (i % 2) ? size.height() * 0.75 : size.height() * 0.2),
                    QPointF(step * (i + 1), size.height() * 0.5));
    wave.lineTo(size.width(), size.height());
    wave.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(wave);
}

void drawBadgeFrame(QPainter &p)
{
    p.setPen(QPen(QColor(0x52, 0xb6, 0xf2), 3));
    p.setBrush(QColor(0x1a, 0x7f, 0xb0));
    p.drawEllipse(QRectF(2, 2, 66, 66));
}

// Opaque where the avatar shows: its alpha channel is the mask.
void drawCircleMask(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0, 0, 60, 60));
}

// The floating controls over the courseware: the instrument tool bar's glyphs and grounds, the
// page bars' buttons, the question controls, the text box's move handle and the label strip.
const QColor BarInk(0xf4, 0xf7, 0xfa), BarInkDim(0x8f, 0x9c, 0xa8), BarAccent(0xff, 0xc9, 0x3c);

void drawBarGround(QPainter &p, const QSizeF &size)
{
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(QColor(0x22, 0x31, 0x3b, 230));
    p.drawPath(roundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 10));
}

// The instruments' glyphs, drawn in a 28 x 28 box centred on a 50 x 44 button.
enum class Glyph { Text, Pencil, Shape, Eraser, Interactive, QuestionBank, ClearAll, Courseware, Student, StudentHand, Chat, ChatUnread };

void drawGlyph(QPainter &p, Glyph glyph)
{
    p.translate(11, 8);
    const QPen ink(BarInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Text:
        p.drawLine(QPointF(6, 5), QPointF(22, 5));
        p.drawLine(QPointF(14, 5), QPointF(14, 24));
        p.drawLine(QPointF(10, 24), QPointF(18, 24));
        break;
    case Glyph::Pencil:
        p.drawPolygon(QPolygonF({QPointF(19, 3), QPointF(25, 9), QPointF(10, 24), QPointF(3, 25), QPointF(4, 18)}));
        p.drawLine(QPointF(16, 6), QPointF(22, 12));
        break;
    case Glyph::Shape:
        p.drawRect(QRectF(3, 11, 13, 13));
        p.drawEllipse(QRectF(11, 3, 14, 14));
        break;
    case Glyph::Eraser:
        p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(26, 13), QPointF(14, 25), QPointF(8, 25), QPointF(2, 19)}));
        p.drawLine(QPointF(9, 10), QPointF(19, 20));
        p.drawLine(QPointF(14, 25), QPointF(26, 25));
        break;
    case Glyph::Interactive: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 ? 5.5 : 12, a = M_PI / 5 * i - M_PI / 2;
            star << QPointF(14 + r * qCos(a), 15 + r * qSin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case Glyph::QuestionBank:
        p.drawRoundedRect(QRectF(5, 2, 18, 24), 3, 3);
        p.drawArc(QRectF(10, 7, 8, 7), 180 * 16, -250 * 16);
        p.drawLine(QPointF(14, 14), QPointF(14, 17));
        p.drawPoint(QPointF(14, 21));
        break;
    case Glyph::ClearAll:
        p.drawLine(QPointF(4, 7), QPointF(24, 7));
        p.drawLine(QPointF(11, 7), QPointF(12, 3));
        p.drawLine(QPointF(12, 3), QPointF(16, 3));
        p.drawLine(QPointF(16, 3), QPointF(17, 7));
        p.drawPolyline(QPolygonF({QPointF(7, 7), QPointF(8, 25), QPointF(20, 25), QPointF(21, 7)}));
        p.drawLine(QPointF(12, 12), QPointF(12, 21));
        p.drawLine(QPointF(16, 12), QPointF(16, 21));
        break;
    case Glyph::Courseware:
        p.drawRect(QRectF(3, 4, 22, 15));
        p.drawLine(QPointF(14, 19), QPointF(14, 25));
        p.drawLine(QPointF(9, 25), QPointF(19, 25));
        p.setBrush(BarInk);
        p.drawPolygon(QPolygonF({QPointF(12, 8), QPointF(18, 11.5), QPointF(12, 15)}));
        break;
    case Glyph::Student:
    case Glyph::StudentHand:
        p.drawEllipse(QRectF(9, 3, 10, 10));
        p.drawArc(QRectF(4, 15, 20, 20), 0, 180 * 16);
        if (glyph == Glyph::StudentHand) {
            p.setPen(QPen(BarAccent, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(24, 19), QPointF(26, 4));
            p.setBrush(BarAccent);
            p.drawEllipse(QPointF(26, 4), 2.5, 2.5);
        }
        break;
    case Glyph::Chat:
    case Glyph::ChatUnread:
        p.drawRoundedRect(QRectF(3, 4, 22, 16), 6, 6);
        p.drawPolyline(QPolygonF({QPointF(8, 20), QPointF(7, 26), QPointF(14, 20)}));
        if (glyph == Glyph::ChatUnread) {
            p.setPen(QPen(Qt::white, 1.2));
            p.setBrush(QColor(0xee, 0x2f, 0x23));
            p.drawEllipse(QPointF(24, 5), 5, 5);
        }
        break;
    }
}

// The mouse-mode button, 50 x 50: an arrow pointer, lit when the mode is on.
void drawMouseButton(QPainter &p, bool on)
{
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0x2f, 0x9c, 0xe0) : QColor(255, 255, 255, 28));
    p.drawEllipse(QRectF(5, 5, 40, 40));
    p.setPen(QPen(on ? Qt::white : BarInkDim, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(on ? QColor(Qt::white) : QColor(Qt::transparent));
    p.drawPolygon(QPolygonF({QPointF(19, 13), QPointF(19, 35), QPointF(24, 30), QPointF(28, 38), QPointF(31, 36),
                             QPointF(27, 29), QPointF(33, 28)}));
}

// A round page button with a chevron, pointing left (previous) or right (next), in the circle's
// box of its picture (the teacher's bar places its two pictures overlapping: each leaves room).
void drawPageButton(QPainter &p, const QRectF &circle, bool next, ButtonState state)
{
    const QColor faces[] = {QColor(0x1d, 0x6f, 0xb0), QColor(0x2f, 0x8c, 0xd4), QColor(0x15, 0x55, 0x88)};
    p.setPen(QPen(QColor(255, 255, 255, 180), 1.5));
    p.setBrush(faces[static_cast<int>(state)]);
    p.drawEllipse(circle);
    const QPointF c = circle.center();
    const qreal d = circle.width() * 0.16;
    p.setPen(QPen(Qt::white, circle.width() / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal sign = next ? 1 : -1;
    p.drawPolyline(QPolygonF({QPointF(c.x() - sign * d * 0.6, c.y() - d * 1.4), QPointF(c.x() + sign * d * 0.9, c.y()),
                              QPointF(c.x() - sign * d * 0.6, c.y() + d * 1.4)}));
}

// A student's page bar: the teacher's buttons' place, dimmed, for their turns are the teacher's.
void drawStudentPageGround(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x31, 0x3b, 150));
    p.drawPath(roundedRect(QRectF(40, 32, 92, 58), 29));
    p.setPen(QPen(QColor(255, 255, 255, 110), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(70, 52), QPointF(62, 61), QPointF(70, 70)}));
    p.drawPolyline(QPolygonF({QPointF(102, 52), QPointF(110, 61), QPointF(102, 70)}));
}

void drawGoButton(QPainter &p)
{
    p.setPen(QPen(QColor(0xe6, 0xa5, 0x26), 1));
    p.setBrush(QColor(0xff, 0xd5, 0x4a));
    p.drawPath(roundedRect(QRectF(0.5, 0.5, 43, 23), 11.5));
}

// Two circling arrows, 18 x 18.
void drawRefreshGlyph(QPainter &p)
{
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3, 3, 12, 12), 30 * 16, 150 * 16);
    p.drawArc(QRectF(3, 3, 12, 12), 210 * 16, 150 * 16);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(14, 2), QPointF(16.5, 7.5), QPointF(11, 7)}));
    p.drawPolygon(QPolygonF({QPointF(4, 16), QPointF(1.5, 10.5), QPointF(7, 11)}));
}

// The thumbnails switch, 18 x 50: a tab at the area's edge with a chevron that shows the way.
void drawThumbnailSwitch(QPainter &p, bool toShow)
{
    QPainterPath tab;
    tab.addRoundedRect(QRectF(0.5, 0.5, 17, 49), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(QColor(0x22, 0x31, 0x3b, 220));
    p.drawPath(tab);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal sign = toShow ? -1 : 1;
    p.drawPolyline(QPolygonF({QPointF(9 - sign * 2.5, 19), QPointF(9 + sign * 2.5, 25), QPointF(9 - sign * 2.5, 31)}));
}

// The page thumbnails' strip, stretched by nine-patch with 20 x 20 corners: a pale panel.
void drawThumbnailStrip(QPainter &p)
{
    p.setPen(QPen(QColor(0xd5, 0xe4, 0xe8), 1));
    p.setBrush(QColor(0xf4, 0xf7, 0xf9, 235));
    p.drawPath(roundedRect(QRectF(0.5, 0.5, 59, 59), 10));
}

// A page whose picture could not be read, 112 x 84: a grey sheet with a broken picture.
void drawDefaultThumbnail(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe3, 0xe8, 0xec));
    p.drawRect(QRectF(0, 0, 112, 84));
    p.setPen(QPen(QColor(0xa4, 0xb1, 0xbb), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(38, 24, 36, 28), 3, 3);
    p.drawPolyline(QPolygonF({QPointF(41, 48), QPointF(50, 38), QPointF(57, 45), QPointF(63, 40), QPointF(71, 48)}));
    p.drawEllipse(QRectF(62, 28, 6, 6));
}

// The thumbnail's page-number badge, 26 x 18: a dark tab in the picture's top-right corner.
void drawPageBadge(QPainter &p)
{
    QPainterPath tab;
    tab.moveTo(0, 0);
    tab.lineTo(26, 0);
    tab.lineTo(26, 18);
    tab.lineTo(8, 18);
    tab.quadTo(0, 18, 0, 10);
    tab.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x31, 0x3b, 190));
    p.drawPath(tab);
}

// The current page's mark, 22 x 22: a tick in an orange disc, drawn over the picture's middle.
void drawCurrentPageMark(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(0xe8, 0x7b, 0x1c));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(6.5, 11.5), QPointF(9.5, 14.5), QPointF(15.5, 7.5)}));
}

// The question badge of a thumbnail, 48 x 22: a rounded orange band for the question's type.
void drawQuestionBadge(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8a, 0x24, 230));
    p.drawPath(roundedRect(QRectF(0, 2, 48, 18), 9));
}

// The publish button's glyph, 18 x 18: a paper plane in the text's colour.
void drawPublishGlyph(QPainter &p, const QColor &ink)
{
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(16.5, 2), QPointF(12, 16), QPointF(8.5, 10.5)}));
    p.drawLine(QPointF(8.5, 10.5), QPointF(16.5, 2));
}

void drawQuestionIndex(QPainter &p, bool selected)
{
    p.setPen(QPen(selected ? QColor(0xff, 0xe1, 0x7d) : QColor(255, 255, 255, 150), 1.2));
    p.setBrush(selected ? QColor(0xe8, 0x7b, 0x1c) : QColor(0x1d, 0x4e, 0x78));
    p.drawEllipse(QRectF(1, 1, 22, 22));
}

// The text box's move handle, 16 x 16: arrows to the four sides.
void drawMoveHandle(QPainter &p)
{
    p.setPen(QPen(QColor(120, 130, 140), 1));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(QColor(90, 100, 110), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 3), QPointF(8, 13));
    p.drawLine(QPointF(3, 8), QPointF(13, 8));
    p.drawPolyline(QPolygonF({QPointF(6.5, 4.5), QPointF(8, 3), QPointF(9.5, 4.5)}));
    p.drawPolyline(QPolygonF({QPointF(6.5, 11.5), QPointF(8, 13), QPointF(9.5, 11.5)}));
    p.drawPolyline(QPolygonF({QPointF(4.5, 6.5), QPointF(3, 8), QPointF(4.5, 9.5)}));
    p.drawPolyline(QPolygonF({QPointF(11.5, 6.5), QPointF(13, 8), QPointF(11.5, 9.5)}));
}

// A label of the strip: a tab rounded on its right, pale when resting, bright when chosen.
void drawBoardLabel(QPainter &p, const QSizeF &size, bool chosen)
{
    QPainterPath tab;
    const qreal w = size.width(), h = size.height(), r = 10;
    tab.moveTo(0, 0.5);
    tab.lineTo(w - r - 0.5, 0.5);
    tab.quadTo(w - 0.5, 0.5, w - 0.5, r);
    tab.lineTo(w - 0.5, h - r);
    tab.quadTo(w - 0.5, h - 0.5, w - r - 0.5, h - 0.5);
    tab.lineTo(0, h - 0.5);
    tab.closeSubpath();
    p.setPen(QPen(chosen ? QColor(0xe6, 0xa5, 0x26) : QColor(0x7f, 0xa6, 0xc2), 1));
    p.setBrush(chosen ? QColor(0xff, 0xd5, 0x4a) : QColor(0xa9, 0xcb, 0xe3));
    p.drawPath(tab);
}

void drawLabelClose(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x3b, 0x30));
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
}

// The strip's name tip, stretched by nine-patch with 10 x 10 corners.
void drawNameTip(QPainter &p)
{
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(QColor(0x22, 0x31, 0x3b, 235));
    p.drawPath(roundedRect(QRectF(0.5, 0.5, 39, 34), 8));
}

// The teacher's student table: its check box, period box, close button and the row buttons,
// drawn for a white ground. A banned switch turns red and is struck through.
const QColor TableInk(0x25, 0x47, 0x5c), TableAccent(0x00, 0xb0, 0xf2), TableBanned(0xe8, 0x4a, 0x4a);

void drawTableCheck(QPainter &p, bool ticked)
{
    p.setPen(QPen(ticked ? TableAccent : QColor(0xa8, 0xb4, 0xbc), 1.2));
    p.setBrush(ticked ? TableAccent : Qt::white);
    p.drawPath(roundedRect(QRectF(1, 1, 14, 14), 3));
    if (ticked) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 5)}));
    }
}

void drawSelectListGround(QPainter &p)
{
    p.setPen(QPen(QColor(0xa8, 0xb4, 0xbc), 1));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(QRectF(0.5, 0.5, 69, 27), 4));
    p.setPen(Qt::NoPen);
    p.setBrush(TableInk);
    p.drawPolygon(QPolygonF({QPointF(56, 11), QPointF(64, 11), QPointF(60, 16)}));
}

void drawTableClose(QPainter &p)
{
    p.setPen(QPen(TableInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void strikeThrough(QPainter &p)
{
    p.setPen(QPen(TableBanned, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(20, 20));
}

void drawTableHand(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xb3, 0x2e));
    for (int finger = 0; finger < 4; ++finger)
        p.drawPath(roundedRect(QRectF(6 + finger * 3.2, 3 + (finger == 0 || finger == 3 ? 2 : 0), 2.6, 10), 1.3));
    p.drawPath(roundedRect(QRectF(6, 10, 12.2, 10), 3));
    p.save();
    p.translate(6, 14);
    p.rotate(-40);
    p.drawPath(roundedRect(QRectF(-6, -1.5, 7, 3), 1.5));
    p.restore();
}

void drawTableMic(QPainter &p, bool banned)
{
    const QColor ink = banned ? TableBanned : TableInk;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(roundedRect(QRectF(9, 3, 6, 11), 3));
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 6, 12, 11), 200 * 16, 140 * 16);
    p.drawLine(QPointF(12, 17), QPointF(12, 21));
    p.drawLine(QPointF(9, 21), QPointF(15, 21));
    if (banned)
        strikeThrough(p);
}

void drawTableCamera(QPainter &p, bool banned)
{
    const QColor ink = banned ? TableBanned : TableInk;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(roundedRect(QRectF(2, 7, 14, 10), 2));
    p.drawPolygon(QPolygonF({QPointF(17, 11), QPointF(22, 8), QPointF(22, 16), QPointF(17, 13)}));
    if (banned)
        strikeThrough(p);
}

void drawTableAuthorize(QPainter &p, bool granted)
{
    // A pen: outlined while not granted, filled in the accent colour once granted.
    const QColor ink = granted ? TableAccent : TableInk;
    p.save();
    p.translate(12, 12);
    p.rotate(45);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(granted ? ink : QColor(Qt::white));
    p.drawRect(QRectF(-2.5, -9, 5, 13));
    p.drawPolygon(QPolygonF({QPointF(-2.5, 4), QPointF(2.5, 4), QPointF(0, 9)}));
    p.restore();
}

void drawTableReward(QPainter &p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? 4.2 : 10;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(12 + radius * qCos(angle), 12.5 + radius * qSin(angle));
    }
    p.setPen(QPen(QColor(0xe6, 0xa5, 0x26), 1));
    p.setBrush(QColor(0xff, 0xd5, 0x4a));
    p.drawPolygon(star);
}

void drawTableStage(QPainter &p, bool down)
{
    // Up: an accent pill with an arrow up; down: an outlined pill with an arrow down.
    p.setPen(QPen(TableAccent, 1.2));
    p.setBrush(down ? QColor(Qt::white) : TableAccent);
    p.drawPath(roundedRect(QRectF(1, 2, 34, 20), 10));
    p.setPen(QPen(down ? TableAccent : QColor(Qt::white), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal tip = down ? 16 : 7, base = down ? 7 : 16, wing = down ? 12 : 11;
    p.drawLine(QPointF(18, base), QPointF(18, tip));
    p.drawPolyline(QPolygonF({QPointF(14, wing), QPointF(18, tip), QPointF(22, wing)}));
}

// The update's progress track and its fill (the bar tiles the fill over the done part from the
// left, so the fill is the whole pill and its right end is cut where the progress stands).
void drawProgressTrack(QPainter &p, const QSizeF &size)
{
    const QRectF pill(QPointF(0.5, 0.5), size - QSizeF(1, 1));
    p.setPen(QPen(QColor(0xd3, 0xe2, 0xe7), 1));
    p.setBrush(QColor(0xec, 0xf3, 0xf5));
    p.drawPath(roundedRect(pill, pill.height() / 2));
}

void drawProgressFill(QPainter &p, const QSizeF &size)
{
    const QRectF pill(QPointF(0, 0), size);
    QLinearGradient shade(pill.topLeft(), pill.bottomLeft());
    shade.setColorAt(0, QColor(0x5c, 0xdf, 0xf7));
    shade.setColorAt(1, QColor(0x1f, 0xbe, 0xe0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(roundedRect(pill, pill.height() / 2));
    // A light line along the top reads as the fill's rounded surface.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(pill.height() / 2, 3.5), QPointF(pill.width() - pill.height() / 2, 3.5));
}

// The big mark of a finished or failed update: a disc in a soft ring, a white tick or an
// exclamation mark.
void drawUpdateResult(QPainter &p, bool success)
{
    const QColor ink = success ? QColor(0x2e, 0xb8, 0x7a) : QColor(0xf0, 0x8a, 0x24);
    QColor halo = ink;
    halo.setAlpha(40);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QRectF(1, 1, 88, 88));
    p.setBrush(ink);
    p.drawEllipse(QRectF(11, 11, 68, 68));
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (success) {
        p.drawPolyline(QPolygonF({QPointF(30, 46), QPointF(40, 56), QPointF(60, 35)}));
    } else {
        p.drawLine(QPointF(45, 29), QPointF(45, 50));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(45, 61), 4.5, 4.5);
    }
}

struct Image
{
    const char *path;
    int width;
    int height;
    std::function<void(QPainter &)> draw;
};

const QColor YellowFace(0xff, 0xd5, 0x4a), YellowHover(0xff, 0xe1, 0x7d), YellowPress(0xf2, 0xc0, 0x2e),
    YellowLip(0xe6, 0xa5, 0x26);
const QColor BlueFace(0xbe, 0xe9, 0xf5), BlueHover(0xd4, 0xf2, 0xfa), BluePress(0xa6, 0xdc, 0xec),
    BlueLip(0x86, 0xc8, 0xdc);

const Image images[] = {
    // Dims the window under open popups; stretched to the window's size.
    {"res/mask.png", 16, 16, [](QPainter &p) { p.fillRect(0, 0, 16, 16, QColor(0, 0, 0, 102)); }},
    // Popup backgrounds, drawn at x 70 of their dialogs: the title is centred on the panel and
    // painted on the band with its baseline at y 62; content starts below the band.
    {"res/popup/popup_bg_small.png", 560, 360, [](QPainter &p) { drawPanel(p, QRectF(0, 20, 560, 340), 70); }},
    {"res/popup/popup_bg_big.png", 630, 550, [](QPainter &p) { drawPanel(p, QRectF(0, 20, 630, 530), 70); }},
    {"res/popup/close_btn.png", 24, 24, [](QPainter &p) { drawCross(p, QSizeF(24, 24), true); }},
    {"res/login/login_close.png", 24, 24, [](QPainter &p) { drawCross(p, QSizeF(24, 24), false); }},
    // The small popup's background (confirm boxes and small forms), also drawn at x 70.
    {"res/reward/reward_back_ground.png", 404, 310, [](QPainter &p) { drawPanel(p, QRectF(0, 20, 404, 290), 66); }},
    {"res/small_pop_yellow_btn_normal.png", 120, 50, [](QPainter &p) { drawSmallButton(p, YellowFace, YellowLip, false); }},
    {"res/small_pop_yellow_btn_hover.png", 120, 50, [](QPainter &p) { drawSmallButton(p, YellowHover, YellowLip, false); }},
    {"res/small_pop_yellow_btn_press.png", 120, 50, [](QPainter &p) { drawSmallButton(p, YellowPress, YellowLip, true); }},
    {"res/small_pop_blue_btn_normal.png", 120, 50, [](QPainter &p) { drawSmallButton(p, BlueFace, BlueLip, false); }},
    {"res/small_pop_blue_btn_hover.png", 120, 50, [](QPainter &p) { drawSmallButton(p, BlueHover, BlueLip, false); }},
    {"res/small_pop_blue_btn_press.png", 120, 50, [](QPainter &p) { drawSmallButton(p, BluePress, BlueLip, true); }},
    // The larger popups' buttons, 146 x 46.
    {"res/pop_blue_btn_normal.png", 146, 46, [](QPainter &p) { drawLargeButton(p, BlueFace, BlueLip, false); }},
    {"res/pop_blue_btn_hover.png", 146, 46, [](QPainter &p) { drawLargeButton(p, BlueHover, BlueLip, false); }},
    {"res/pop_blue_btn_press.png", 146, 46, [](QPainter &p) { drawLargeButton(p, BluePress, BlueLip, true); }},
    {"res/pop_blue_btn_disable.png", 146, 46, [](QPainter &p) { drawLargeButton(p, QColor(0xe4, 0xe8, 0xeb), QColor(0xc4, 0xcb, 0xd0), false); }},
    // The class-mode dialog's confirm button and its two mode pictures.
    {"res/popup/big_yellow_btn_normal.png", 146, 46, [](QPainter &p) { drawLargeButton(p, YellowFace, YellowLip, false); }},
    {"res/popup/big_yellow_btn_hover.png", 146, 46, [](QPainter &p) { drawLargeButton(p, YellowHover, YellowLip, false); }},
    {"res/popup/big_yellow_btn_pressed.png", 146, 46, [](QPainter &p) { drawLargeButton(p, YellowPress, YellowLip, true); }},
    // The update forms' second button beside the yellow one, their progress bar and their marks.
    {"res/popup/big_blue_btn_normal.png", 146, 46, [](QPainter &p) { drawLargeButton(p, BlueFace, BlueLip, false); }},
    {"res/popup/big_blue_btn_hover.png", 146, 46, [](QPainter &p) { drawLargeButton(p, BlueHover, BlueLip, false); }},
    {"res/popup/big_blue_btn_pressed.png", 146, 46, [](QPainter &p) { drawLargeButton(p, BluePress, BlueLip, true); }},
    {"res/update/update_progress_bg.png", 396, 18, [](QPainter &p) { drawProgressTrack(p, QSizeF(396, 18)); }},
    {"res/update/update_progress.png", 396, 18, [](QPainter &p) { drawProgressFill(p, QSizeF(396, 18)); }},
    {"res/update/update_success.png", 90, 90, [](QPainter &p) { drawUpdateResult(p, true); }},
    {"res/update/update_failed.png", 90, 90, [](QPainter &p) { drawUpdateResult(p, false); }},
    {"res/popup/window_recording_selected.png", 154, 92, [](QPainter &p) { drawClassMode(p, false, true); }},
    {"res/popup/window_recording_unselected.png", 154, 92, [](QPainter &p) { drawClassMode(p, false, false); }},
    {"res/popup/full_recording_selected.png", 154, 92, [](QPainter &p) { drawClassMode(p, true, true); }},
    {"res/popup/full_recording_unselected.png", 154, 92, [](QPainter &p) { drawClassMode(p, true, false); }},
    // The class-begin bar (stretched by nine-patch borders of 20), its button, the recording bar
    // (stretched to its text) with its button and the red recording dot.
    {"res/classbegin.png", 120, 50, [](QPainter &p) { drawClassBar(p, QSizeF(120, 50)); }},
    {"res/classbeginbtn.png", 100, 50, [](QPainter &p) { drawBarButton(p, QSizeF(100, 50)); }},
    {"res/classover.png", 120, 30, [](QPainter &p) { drawClassBar(p, QSizeF(120, 30)); }},
    {"res/classoverbtn.png", 45, 24, [](QPainter &p) { drawBarButton(p, QSizeF(45, 24)); }},
    {"res/recordingicon.png", 8, 8, [](QPainter &p) {
         p.setRenderHint(QPainter::Antialiasing);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(0xf0, 0x3c, 0x3c));
         p.drawEllipse(QRectF(0.5, 0.5, 7, 7));
     }},
    // The taskbar prompt's picture, shown at 570 x 60.
    {"res/setting/taskbar.png", 570, 60, drawTaskbar},
    {"res/greenscreen/green_screen_end_class_pic.png", 480, 300, drawClassEnded},
    // The window-button strip, narrow (minimise, close) and wide (settings, minimise, close).
    {"res/chuan1.png", 132, 54, [](QPainter &p) { drawBoat(p, 132); }},
    {"res/chuan2.png", 162, 54, [](QPainter &p) { drawBoat(p, 162); }},
    {"res/shezhi.png", 24, 24, [](QPainter &p) { drawSettings(p, ButtonState::Normal); }},
    {"res/shezhi_hover.png", 24, 24, [](QPainter &p) { drawSettings(p, ButtonState::Hover); }},
    {"res/shezhi_press.png", 24, 24, [](QPainter &p) { drawSettings(p, ButtonState::Pressed); }},
    {"res/zuixiaohua.png", 24, 24, [](QPainter &p) { drawMinimize(p, ButtonState::Normal); }},
    {"res/zuixiaohua_hover.png", 24, 24, [](QPainter &p) { drawMinimize(p, ButtonState::Hover); }},
    {"res/zuixiaohua_press.png", 24, 24, [](QPainter &p) { drawMinimize(p, ButtonState::Pressed); }},
    {"res/guanbi.png", 24, 24, [](QPainter &p) { drawClose(p, ButtonState::Normal); }},
    {"res/guanbi_hover.png", 24, 24, [](QPainter &p) { drawClose(p, ButtonState::Hover); }},
    {"res/guanbi_press.png", 24, 24, [](QPainter &p) { drawClose(p, ButtonState::Pressed); }},
    {"res/title.png", 400, 60, drawTitleSign},
    {"res/tab_select_s.png", 120, 36, [](QPainter &p) { drawTab(p, true); }},
    {"res/tab_unselect_s.png", 120, 36, [](QPainter &p) { drawTab(p, false); }},
    {"res/chat/sendtoofasttip.png", 220, 40, drawChatTip},
    {"res/chat/notice-input.png", 100, 30, drawNoticeInput},
    // The drawing surface and the buttons over the courseware.
    {"res/ppt/instruments-icons/position.png", 24, 24, drawLaserMarker},
    {"res/ppt/instruments-icons/lasticIcon.png", 46, 46, drawEraserCursor},
    {"res/ppt/instruments-icons/penIocn.png", 32, 32, drawPenCursor},
    {"res/ppt/instruments-icons/shapeIcon.png", 13, 13, drawShapeCursor},
    {"res/ppt/instruments-icons/cursor_spray.png", 24, 24, drawSprayCursor},
    {"res/ppt/undo.png", 20, 14, [](QPainter &p) { drawUndoArrow(p, false, true); }},
    {"res/ppt/undo_disable.png", 20, 14, [](QPainter &p) { drawUndoArrow(p, false, false); }},
    {"res/ppt/redo.png", 20, 14, [](QPainter &p) { drawUndoArrow(p, true, true); }},
    {"res/ppt/redo_disable.png", 20, 14, [](QPainter &p) { drawUndoArrow(p, true, false); }},
    {"res/video/mic.png", 20, 20, drawMicrophone},
    {"res/video/mic_volume_bg.png", 75, 8, [](QPainter &p) { drawMicTrack(p, false); }},
    {"res/video/mic_volume.png", 75, 8, [](QPainter &p) { drawMicTrack(p, true); }},
    {"res/ppt/screen_shoot/take_screen_shoot.png", 16, 16, drawCamera},
    {"res/ppt/screen_shoot/take_sceen_sucess.png", 20, 20, [](QPainter &p) { drawResultMark(p, true); }},
    {"res/ppt/screen_shoot/take_screen_failed.png", 20, 20, [](QPainter &p) { drawResultMark(p, false); }},
    {"res/ppt/text/cancel.png", 16, 16, drawTextCancel},
    {"res/chat/self_chat.png", 40, 30, [](QPainter &p) { drawChatBubble(p, true); }},
    {"res/chat/other_chat.png", 40, 30, [](QPainter &p) { drawChatBubble(p, false); }},
    {"res/chat/send_normal.png", 40, 20, [](QPainter &p) { drawSendButton(p, ButtonState::Normal); }},
    {"res/chat/send_hover.png", 40, 20, [](QPainter &p) { drawSendButton(p, ButtonState::Hover); }},
    {"res/chat/send_press.png", 40, 20, [](QPainter &p) { drawSendButton(p, ButtonState::Pressed); }},
    {"res/default_avatar.png", 48, 48, drawDefaultAvatar},
    // The chat panel's tool bar, notice banner and per-user menus (named <rows>c<characters>c).
    {"res/chat/qingchu.png", 26, 26, drawClearIcon},
    {"res/chat/zhikanlaoshi.png", 26, 26, [](QPainter &p) { drawOnlyTeacherIcon(p, false); }},
    {"res/chat/jiechuzhikanlaoshi.png", 26, 26, [](QPainter &p) { drawOnlyTeacherIcon(p, true); }},
    {"res/chat/jinyan.png", 26, 26, [](QPainter &p) { drawLockIcon(p, false); }},
    {"res/chat/quxiaojinyan.png", 26, 26, [](QPainter &p) { drawLockIcon(p, true); }},
    {"res/chat/quicksurvey.png", 26, 26, drawQuickSurveyIcon},
    {"res/chat/praiselist.png", 26, 26, drawPraiseListIcon},
    {"res/interactive/group_pk.png", 26, 26, drawGroupPkIcon},
    {"res/tooltips1.png", 86, 38, drawToolTipBelow},
    {"res/chat/delete_notice.png", 14, 14, drawDeleteNotice},
    {"res/chat/forbid_chat.png", 11, 11, drawForbidChatMark},
    {"res/chat/phone.png", 7, 11, drawPhoneMark},
    {"res/chat/grant.png", 16, 16, drawGrantMark},
    {"res/chat/4c4c.png", 106, 105, [](QPainter &p) { drawMenuCard(p, QSizeF(106, 105)); }},
    {"res/chat/4c2c.png", 86, 105, [](QPainter &p) { drawMenuCard(p, QSizeF(86, 105)); }},
    {"res/chat/3c4c.png", 113, 84, [](QPainter &p) { drawMenuCard(p, QSizeF(113, 84)); }},
    {"res/chat/3c2c.png", 86, 84, [](QPainter &p) { drawMenuCard(p, QSizeF(86, 84)); }},
    {"res/chat/2c4c.png", 106, 65, [](QPainter &p) { drawMenuCard(p, QSizeF(106, 65)); }},
    {"res/chat/2c2c.png", 86, 65, [](QPainter &p) { drawMenuCard(p, QSizeF(86, 65)); }},
    {"res/chat/5c5c.png", 125, 134, [](QPainter &p) { drawMenuCard(p, QSizeF(125, 134)); }},
    // The landing screen: the temporary-classroom pop-up, the personal panel, the user badge.
    {"res/tablebg.png", 300, 300, drawTableBackground},
    {"res/cloud_disk_close.png", 24, 24, drawGreyCross},
    {"res/file_manager.png", 20, 20, drawFolder},
    {"res/personInfo/settingnormal.png", 100, 30, [](QPainter &p) { drawSettingButton(p, ButtonState::Normal); }},
    {"res/personInfo/settinghover.png", 100, 30, [](QPainter &p) { drawSettingButton(p, ButtonState::Hover); }},
    {"res/personInfo/settingclick.png", 100, 30, [](QPainter &p) { drawSettingButton(p, ButtonState::Pressed); }},
    {"res/personInfo/shezhiicon.png", 16, 16, drawGear},
    {"res/personInfo/qiehuananniu.png", 24, 24, drawSwitchPerson},
    {"res/personInfo/temproombg.png", 90, 90, drawMomentBackground},
    {"res/personInfo/tempclassroom.png", 48, 36, drawMomentClassroom},
    {"res/personInfo/zhanghaoqiehuanbeijing.png", 168, 177, [](QPainter &p) { drawPopupSheet(p, QSizeF(168, 177)); }},
    {"res/personInfo/settingoptions.png", 135, 142, [](QPainter &p) { drawPopupSheet(p, QSizeF(135, 142)); }},
    {"res/usericon/haixing.png", 52, 20, drawStarfish},
    {"res/usericon/name_bg.png", 150, 70, drawNameBand},
    {"res/usericon/langhua1.png", 96, 37, [](QPainter &p) { drawWave(p, QSizeF(96, 37), QColor(0x52, 0xb6, 0xf2, 170)); }},
    {"res/usericon/bg.png", 70, 70, drawBadgeFrame},
    {"res/usericon/circle.png", 60, 60, drawCircleMask},
    {"res/usericon/langhua2.png", 60, 32, [](QPainter &p) { drawWave(p, QSizeF(60, 32), QColor(255, 255, 255, 150)); }},
    // The board's tool pop-ups: the colour pop-ups' backgrounds, swatches and marks, the text
    // sizes, the eraser pop-up's and the clear pop-up's backgrounds.
    {"res/ppt/instruments-icons/popbackground_left.png", 146, 127, [](QPainter &p) { drawPointingPanel(p, QSizeF(146, 127), true, 7, 8); }},
    {"res/ppt/instruments-icons/popbackground.png", 146, 127, [](QPainter &p) { drawPointingPanel(p, QSizeF(146, 127), false, 7, 8); }},
    {"res/ppt/instruments-icons/colorSelect.png", 120, 60, drawSwatchGrid},
    {"res/ppt/instruments-icons/redselected.png", 30, 30, [](QPainter &p) { drawSwatchMark(p, Swatches[0]); }},
    {"res/ppt/instruments-icons/greenselected.png", 30, 30, [](QPainter &p) { drawSwatchMark(p, Swatches[3]); }},
    {"res/ppt/instruments-icons/purpleselected.png", 30, 30, [](QPainter &p) { drawSwatchMark(p, Swatches[4]); }},
    {"res/ppt/instruments-icons/grayselected.png", 30, 30, [](QPainter &p) { drawSwatchMark(p, Swatches[7]); }},
    {"res/ppt/instruments-icons/text_small_size.png", 34, 32, [](QPainter &p) { drawTextSize(p, 10, false); }},
    {"res/ppt/instruments-icons/text_small_size_selected.png", 34, 32, [](QPainter &p) { drawTextSize(p, 10, true); }},
    {"res/ppt/instruments-icons/text_middle_size.png", 34, 32, [](QPainter &p) { drawTextSize(p, 14, false); }},
    {"res/ppt/instruments-icons/text_middle_size_selected.png", 34, 32, [](QPainter &p) { drawTextSize(p, 14, true); }},
    {"res/ppt/instruments-icons/text_big_size.png", 34, 32, [](QPainter &p) { drawTextSize(p, 19, false); }},
    {"res/ppt/instruments-icons/text_big_size_selected.png", 34, 32, [](QPainter &p) { drawTextSize(p, 19, true); }},
    {"res/ppt/instruments-icons/erasepopbackground_left.png", 147, 70, [](QPainter &p) { drawPointingPanel(p, QSizeF(147, 70), true, 7, 8); }},
    {"res/ppt/instruments-icons/erasepopbackground.png", 147, 70, [](QPainter &p) { drawPointingPanel(p, QSizeF(147, 70), false, 7, 8); }},
    {"res/tooltips_left.png", 86, 34, [](QPainter &p) { drawPointingPanel(p, QSizeF(86, 34), true, 6, 6); }},
    {"res/tooltips.png", 86, 34, [](QPainter &p) { drawPointingPanel(p, QSizeF(86, 34), false, 6, 6); }},
    // The small dialogs of the courseware: the boxes' arrow and the publishing countdown's face.
    {"res/combox_arrow.png", 10, 8, drawComboArrow},
    {"res/countdown_pop.png", 120, 120, drawCountdown},
    // The login dialogs.
    {"res/login/login_background.png", 490, 480, drawLoginBackground},
    {"res/login/logo.png", 70, 56, drawLoginLogo},
    {"res/login/input_normal.png", 270, 40, [](QPainter &p) { drawLoginInput(p, 270); }},
    {"res/login/input_normal_small.png", 170, 40, [](QPainter &p) { drawLoginInput(p, 170); }},
    {"res/login/login_button_normal.png", 286, 46, [](QPainter &p) { drawButton(p, QSizeF(284, 42), YellowFace, YellowLip, false); }},
    {"res/login/login_button_hover.png", 286, 46, [](QPainter &p) { drawButton(p, QSizeF(284, 42), YellowHover, YellowLip, false); }},
    {"res/login/login_button_press.png", 286, 46, [](QPainter &p) { drawButton(p, QSizeF(284, 42), YellowPress, YellowLip, true); }},
    {"res/login/verification_code_button_normal.png", 106, 46, [](QPainter &p) { drawButton(p, QSizeF(104, 40), BlueFace, BlueLip, false); }},
    {"res/login/verification_code_button_hover.png", 106, 46, [](QPainter &p) { drawButton(p, QSizeF(104, 40), BlueHover, BlueLip, false); }},
    {"res/login/verification_code_button_press.png", 106, 46, [](QPainter &p) { drawButton(p, QSizeF(104, 40), BluePress, BlueLip, true); }},
    {"res/login/tip_bg.png", 301, 51, drawLoginTip},
    {"res/login/do_not_save_password.png", 16, 16, [](QPainter &p) { drawLoginCheck(p, false); }},
    {"res/login/save_password.png", 16, 16, [](QPainter &p) { drawLoginCheck(p, true); }},
    // The floating controls over the courseware.
    {"res/toolbar_bk.png", 60, 412, [](QPainter &p) { drawBarGround(p, QSizeF(60, 412)); }},
    {"res/toolbar_bk_small.png", 60, 190, [](QPainter &p) { drawBarGround(p, QSizeF(60, 190)); }},
    {"res/toolbar_bk_six.png", 60, 450, [](QPainter &p) { drawBarGround(p, QSizeF(60, 450)); }},
    {"res/toolbar_bk_six_small.png", 60, 54, [](QPainter &p) { drawBarGround(p, QSizeF(60, 54)); }},
    {"res/toolbar_bk_six_mid.png", 60, 186, [](QPainter &p) { drawBarGround(p, QSizeF(60, 186)); }},
    {"res/ppt/instruments-icons/mousebtn_disable.png", 50, 50, [](QPainter &p) { drawMouseButton(p, false); }},
    {"res/ppt/instruments-icons/mousebtn.png", 50, 50, [](QPainter &p) { drawMouseButton(p, true); }},
    {"res/ppt/instruments-icons/text.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Text); }},
    {"res/ppt/instruments-icons/pencil.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Pencil); }},
    {"res/ppt/instruments-icons/shape.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Shape); }},
    {"res/ppt/instruments-icons/lastic.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Eraser); }},
    {"res/ppt/instruments-icons/interactive.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Interactive); }},
    {"res/ppt/instruments-icons/question_bank.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::QuestionBank); }},
    {"res/ppt/instruments-icons/clear_all.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::ClearAll); }},
    {"res/ppt/instruments-icons/kejian.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Courseware); }},
    {"res/ppt/instruments-icons/student.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Student); }},
    {"res/ppt/instruments-icons/student_handsup.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::StudentHand); }},
    {"res/ppt/instruments-icons/chat.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::Chat); }},
    {"res/ppt/instruments-icons/red.png", 50, 44, [](QPainter &p) { drawGlyph(p, Glyph::ChatUnread); }},
    {"res/ppt/instruments-icons/pre_normal.png", 38, 38, [](QPainter &p) { drawPageButton(p, QRectF(1, 5, 28, 28), false, ButtonState::Normal); }},
    {"res/ppt/instruments-icons/pre_hover.png", 38, 38, [](QPainter &p) { drawPageButton(p, QRectF(1, 5, 28, 28), false, ButtonState::Hover); }},
    {"res/ppt/instruments-icons/pre_press.png", 38, 38, [](QPainter &p) { drawPageButton(p, QRectF(1, 5, 28, 28), false, ButtonState::Pressed); }},
    {"res/ppt/instruments-icons/last_normal.png", 50, 50, [](QPainter &p) { drawPageButton(p, QRectF(14, 9, 32, 32), true, ButtonState::Normal); }},
    {"res/ppt/instruments-icons/last_hover.png", 50, 50, [](QPainter &p) { drawPageButton(p, QRectF(14, 9, 32, 32), true, ButtonState::Hover); }},
    {"res/ppt/instruments-icons/last_press.png", 50, 50, [](QPainter &p) { drawPageButton(p, QRectF(14, 9, 32, 32), true, ButtonState::Pressed); }},
    {"res/ppt/instruments-icons/pptBackground_student.png", 175, 105, drawStudentPageGround},
    {"res/ppt/instruments-icons/pre_six.png", 30, 30, [](QPainter &p) { drawPageButton(p, QRectF(1, 1, 28, 28), false, ButtonState::Normal); }},
    {"res/ppt/instruments-icons/last_six.png", 30, 30, [](QPainter &p) { drawPageButton(p, QRectF(1, 1, 28, 28), true, ButtonState::Normal); }},
    {"res/ppt/instruments-icons/go.png", 44, 24, drawGoButton},
    {"res/ppt/instruments-icons/refresh.png", 18, 18, drawRefreshGlyph},
    {"res/ppt/instruments-icons/pptThumbnail_show.png", 18, 50, [](QPainter &p) { drawThumbnailSwitch(p, true); }},
    {"res/ppt/instruments-icons/pptThumbnail_hide.png", 18, 50, [](QPainter &p) { drawThumbnailSwitch(p, false); }},
    {"res/ppt/instruments-icons/pptThumbnail.png", 60, 60, drawThumbnailStrip},
    {"res/ppt/instruments-icons/defaultpptnail.png", 112, 84, drawDefaultThumbnail},
    {"res/ppt/instruments-icons/page.png", 26, 18, drawPageBadge},
    {"res/ppt/instruments-icons/select.png", 22, 22, drawCurrentPageMark},
    {"res/ppt/instruments-icons/canpublish.png", 48, 22, drawQuestionBadge},
    {"res/ppt/instruments-icons/publishquestion_normal.png", 18, 18, [](QPainter &p) { drawPublishGlyph(p, QColor(182, 101, 38)); }},
    {"res/ppt/instruments-icons/publishquestion_check.png", 18, 18, [](QPainter &p) { drawPublishGlyph(p, Qt::white); }},
    {"res/ppt/instruments-icons/publishquestion_disable.png", 18, 18, [](QPainter &p) { drawPublishGlyph(p, QColor(140, 146, 189)); }},
    {"res/ppt/index_normal.png", 24, 24, [](QPainter &p) { drawQuestionIndex(p, false); }},
    {"res/ppt/index_select.png", 24, 24, [](QPainter &p) { drawQuestionIndex(p, true); }},
    {"res/ppt/text/move.png", 16, 16, drawMoveHandle},
    {"res/ppt/instruments-icons/board_label_normal_btn.png", 36, 100, [](QPainter &p) { drawBoardLabel(p, QSizeF(36, 100), false); }},
    {"res/ppt/instruments-icons/board_label_select_btn.png", 50, 120, [](QPainter &p) { drawBoardLabel(p, QSizeF(50, 120), true); }},
    {"res/ppt/instruments-icons/board_label_close_btn.png", 14, 14, drawLabelClose},
    {"res/tooltips2.png", 40, 35, drawNameTip},
    {"res/video/studentmanagement/video_polling_checkbox_normal.png", 16, 16, [](QPainter &p) { drawTableCheck(p, false); }},
    {"res/video/studentmanagement/video_polling_checkbox_check.png", 16, 16, [](QPainter &p) { drawTableCheck(p, true); }},
    {"res/video/studentmanagement/selectlist_bg.png", 70, 28, drawSelectListGround},
    {"res/video/studentmanagement/close_button.png", 24, 24, drawTableClose},
    {"res/video/studentmanagement/handsup.png", 24, 24, drawTableHand},
    {"res/video/studentmanagement/mic_normal.png", 24, 24, [](QPainter &p) { drawTableMic(p, false); }},
    {"res/video/studentmanagement/mic_mute.png", 24, 24, [](QPainter &p) { drawTableMic(p, true); }},
    {"res/video/studentmanagement/video_normal.png", 24, 24, [](QPainter &p) { drawTableCamera(p, false); }},
    {"res/video/studentmanagement/video_mute.png", 24, 24, [](QPainter &p) { drawTableCamera(p, true); }},
    {"res/video/studentmanagement/unauthorized.png", 24, 24, [](QPainter &p) { drawTableAuthorize(p, false); }},
    {"res/video/studentmanagement/authorized.png", 24, 24, [](QPainter &p) { drawTableAuthorize(p, true); }},
    {"res/video/studentmanagement/reward.png", 24, 24, drawTableReward},
    {"res/video/studentmanagement/stage_up.png", 36, 24, [](QPainter &p) { drawTableStage(p, false); }},
    {"res/video/studentmanagement/stage_down.png", 36, 24, [](QPainter &p) { drawTableStage(p, true); }},
    {"res/common/helper.png", 64, 64, drawHelperIcon},
    {"res/common/daemon.png", 64, 64, drawDaemonIcon},
    // Beside the programs, not in a resource file.
    {"logo.ico", 64, 64, drawLogo},
};

// Numbered images: <prefix><n><suffix> for n = 1 to count, each drawn from its number.
struct Series
{
    const char *prefix;
    const char *suffix;
    int count;
    int width;
    int height;
    std::function<void(QPainter &, int)> draw;
};

const Series series[] = {
    {"res/animation/bubble/res (", ").png", 45, 40, 40, drawBubble},
    {"res/emotions/", ".gif", 24, 48, 48, drawEmoticon},
};

// The families whose pictures are drawn in files of their own: a new family adds its line here.
using FamilyImages = std::optional<DrawnImage> (*)(const QString &path);
const FamilyImages familyImages[] = {
    videoImageFor,
    openClassImageFor,
    popupMenuImageFor,
    playerImageFor,
    interactiveImageFor,
    rewardImageFor,
    pusherImageFor,
};

// The drawing of a path of the table or of a series, or none.

std::optional<Image> imageFor(const QString &path)
{
    for (const Image &candidate : images) {
        if (path == QLatin1String(candidate.path))
            return candidate;
    }
    for (const Series &s : series) {
        const QString prefix = QLatin1String(s.prefix), suffix = QLatin1String(s.suffix);
        if (!path.startsWith(prefix) || !path.endsWith(suffix))
            continue;
        bool number = false;
        const int n = path.mid(prefix.size(), path.size() - prefix.size() - suffix.size()).toInt(&number);
        if (number && n >= 1 && n <= s.count) {
            const auto draw = s.draw;
            return Image{s.prefix, s.width, s.height, [draw, n](QPainter &p) { draw(p, n); }};
        }
    }
    for (const FamilyImages family : familyImages) {
        if (const std::optional<DrawnImage> drawn = family(path))
            return Image{"", drawn->width, drawn->height, drawn->draw};
    }
    return std::nullopt;
}

// How many entries draw the path: two would leave it to the order of the tables which one is seen.
int drawingsOf(const QString &path)
{
    int count = 0;
    for (const FamilyImages family : familyImages)
        count += family(path) ? 1 : 0;
    for (const Image &candidate : images) {
        if (path == QLatin1String(candidate.path))
            ++count;
    }
    return count;
}

// Qt reads GIF but does not write it, so the emoticons are written here: one frame, a 256-entry
// table (index 0 transparent, then a 6 x 6 x 6 colour cube), LZW data of literal codes only, with
// a clear code often enough that the code width stays at 9 bits.
bool writeGif(const QImage &source, const QString &file)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const auto level = [](int channel) { return (channel * 5 + 127) / 255; };
    QByteArray out("GIF89a");
    const auto put16 = [&out](int value) {
        out.append(char(value & 0xff));
        out.append(char((value >> 8) & 0xff));
    };
    put16(image.width());
    put16(image.height());
    out.append(char(0xf7)); // a global table of 256 entries, 8 bits a channel
    out.append(char(0));    // background index
    out.append(char(0));    // pixel aspect
    for (int i = 0; i < 256; ++i) {
        const int cube = i - 1;
        const bool colour = i >= 1 && i <= 216;
        out.append(char(colour ? (cube / 36) * 51 : 0));
        out.append(char(colour ? ((cube / 6) % 6) * 51 : 0));
        out.append(char(colour ? (cube % 6) * 51 : 0));
    }
    out.append(QByteArray::fromHex("21f90401000000" "00")); // index 0 is transparent
    out.append(char(0x2c));
    put16(0);
    put16(0);
    put16(image.width());
    put16(image.height());
    out.append(char(0));
    out.append(char(8)); // LZW minimum code size

    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    const auto emitCode = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    constexpr int Clear = 256, End = 257, LiteralsPerClear = 250;
    int sinceClear = LiteralsPerClear;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == LiteralsPerClear) {
                emitCode(Clear);
                sinceClear = 0;
            }
            const QRgb pixel = image.pixel(x, y);
            const int index = qAlpha(pixel) < 128
                                  ? 0
                                  : 1 + level(qRed(pixel)) * 36 + level(qGreen(pixel)) * 6 + level(qBlue(pixel));
            emitCode(index);
            ++sinceClear;
        }
    }
    emitCode(End);
    if (bitCount > 0)
        data.append(char(bits & 0xff));
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(char(0x3b));

    QFile target(file);
    return target.open(QIODevice::WriteOnly) && target.write(out) == out.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: drawimages <output folder> <path>...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (drawingsOf(path) > 1) {
            std::fprintf(stderr, "drawimages: more than one drawing for %s\n", argv[i]);
            return 1;
        }
        const std::optional<Image> found = imageFor(path);
        if (!found) {
            std::fprintf(stderr, "drawimages: no drawing for %s\n", argv[i]);
            return 1;
        }
        const Image &image = *found;
        const QString file = out.filePath(path);
        if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
            std::fprintf(stderr, "drawimages: cannot create the folder of %s\n", qPrintable(file));
            return 1;
        }
        QImage canvas(image.width, image.height, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            image.draw(painter);
        }
        const bool written = file.endsWith(QLatin1String(".gif"))
                                 ? writeGif(canvas, file)
                                 : canvas.save(file, file.endsWith(QLatin1String(".ico")) ? "ICO" : "PNG");
        if (!written) {
            std::fprintf(stderr, "drawimages: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
