// The media players' pictures: the audio strip's ground, buttons and the seek bar's thumb, the video
// window's top buttons, control bar ground and glyphs, and the tab of a minimised video.
#include "playerimages.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace {

// The seek bar's played colour, which the buttons share.
const QColor Accent(48, 197, 255);
const QColor Slate(0x17, 0x2c, 0x3a);
const QColor Plate(0x10, 0x1c, 0x24, 205);
const QColor TabEdge(0xd5, 0xe4, 0xe8);

QPen roundPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPlayGlyph(QPainter &p, const QRectF &box, const QColor &colour)
{
    // Optically centred: a triangle's weight sits left of its box's middle.
    QPolygonF triangle;
    triangle << box.topLeft() << QPointF(box.right(), box.center().y()) << box.bottomLeft();
    p.setPen(roundPen(colour, 1.5));
    p.setBrush(colour);
    p.drawPolygon(triangle);
}

void drawPauseGlyph(QPainter &p, const QRectF &box, const QColor &colour)
{
    const qreal bar = box.width() * 0.34;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(box.left(), box.top(), bar, box.height()), bar / 3, bar / 3);
    p.drawRoundedRect(QRectF(box.right() - bar, box.top(), bar, box.height()), bar / 3, bar / 3);
}

void drawCross(QPainter &p, const QRectF &box, const QPen &pen)
{
    p.setPen(pen);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

// The audio strip: a dark rounded plate that the title, time and seek bar sit on.
void drawAudioGround(QPainter &p)
{
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.setBrush(QColor(Slate.red(), Slate.green(), Slate.blue(), 238));
    p.drawRoundedRect(QRectF(0.5, 0.5, 319, 49), 12, 12);
}

void drawAudioButton(QPainter &p, bool pause)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    if (pause)
        drawPauseGlyph(p, QRectF(11, 9.5, 10, 13), Qt::white);
    else
        drawPlayGlyph(p, QRectF(12.5, 9.5, 10, 13), Qt::white);
}

// The thumb: a white disc with a soft shadow below it.
void drawThumb(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QRectF(0.5, 1.2, 11, 10.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1, 0.5, 10, 10));
}

// The video window's top buttons: a dark translucent plate with the white glyph.
void drawTopButton(QPainter &p, bool close)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Plate);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 5, 5);
    if (close)
        drawCross(p, QRectF(8, 8, 8, 8), roundPen(Qt::white, 1.8));
    else {
        p.setPen(roundPen(Qt::white, 2));
        p.drawLine(QPointF(7.5, 15), QPointF(16.5, 15));
    }
}

// The control bar's ground, stretched to the bar: darker towards the bottom, where the buttons are.
void drawControlGround(QPainter &p)
{
    QLinearGradient shade(0, 0, 0, 34);
    shade.setColorAt(0, QColor(0x0b, 0x16, 0x1d, 150));
    shade.setColorAt(1, QColor(0x0b, 0x16, 0x1d, 220));
    p.fillRect(QRectF(0, 0, 440, 34), shade);
}

// Four corner brackets, pointing out (full screen) or in (back).
void drawScreenGlyph(QPainter &p, bool out)
{
    p.setPen(roundPen(Qt::white, 1.8));
    p.setBrush(Qt::NoBrush);
    const qreal a = 1.5, b = 5.5, c = 12.5, d = 8.5;
    const qreal corner[4][2] = {{a, a}, {c, a}, {a, c}, {c, c}};
    for (const auto &xy : corner) {
        const qreal x = xy[0], y = xy[1];
        const qreal towardsX = x == a ? 1 : -1, towardsY = y == a ? 1 : -1;
        const qreal arm = b - a;
        if (out) {
            p.drawLine(QPointF(x, y), QPointF(x + towardsX * arm, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + towardsY * arm));
        } else {
            // The bracket's corner moved inwards, its arms pointing back to the edges.
            const QPointF inner(x == a ? b : d, y == a ? b : d);
            p.drawLine(inner, QPointF(inner.x() - towardsX * arm, inner.y()));
            p.drawLine(inner, QPointF(inner.x(), inner.y() - towardsY * arm));
        }
    }
}

// The tab of a minimised video, attached at its left edge to the courseware; its caption comes on
// top.
void drawVideoTab(QPainter &p)
{
    QPainterPath shape;
    const QRectF box(0.5, 0.5, 25, 75);
    const qreal r = 8;
    shape.moveTo(box.topLeft());
    shape.lineTo(box.right() - r, box.top());
    shape.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
    shape.lineTo(box.right(), box.bottom() - r);
    shape.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
    shape.lineTo(box.bottomLeft());
    shape.closeSubpath();
    p.setPen(QPen(TabEdge, 1));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawRect(QRectF(0, 0, 3, 76));
}

struct Entry
{
    const char *path;
    DrawnImage image;
};

const Entry entries[] = {
    {"res/player/audio_bg.png", {320, 50, drawAudioGround}},
    {"res/player/audio_play.png", {32, 32, [](QPainter &p) { drawAudioButton(p, false); }}},
    {"res/player/audio_pause.png", {32, 32, [](QPainter &p) { drawAudioButton(p, true); }}},
    {"res/player/audio_close.png", {12, 12, [](QPainter &p) { drawCross(p, QRectF(2, 2, 8, 8), roundPen(QColor(255, 255, 255, 200), 1.6)); }}},
    {"res/player/audio_rate.png", {12, 12, drawThumb}},
    {"res/player/video_min_button.png", {24, 24, [](QPainter &p) { drawTopButton(p, false); }}},
    {"res/player/video_close_button.png", {24, 24, [](QPainter &p) { drawTopButton(p, true); }}},
    {"res/player/video_bottom_ctrl_bg.png", {440, 34, drawControlGround}},
    {"res/player/video_play_button.png", {18, 18, [](QPainter &p) { drawPlayGlyph(p, QRectF(5, 3, 10, 12), Qt::white); }}},
    {"res/player/video_pause_button.png", {18, 18, [](QPainter &p) { drawPauseGlyph(p, QRectF(4, 3, 10, 12), Qt::white); }}},
    {"res/player/video_full_screen_btn.png", {14, 14, [](QPainter &p) { drawScreenGlyph(p, true); }}},
    {"res/player/video_recover_screen_btn.png", {14, 14, [](QPainter &p) { drawScreenGlyph(p, false); }}},
    {"res/player/video_hide_tab.png", {26, 76, drawVideoTab}},
};

} // namespace

std::optional<DrawnImage> playerImageFor(const QString &path)
{
    for (const Entry &entry : entries) {
        if (path == QLatin1String(entry.path))
            return entry.image;
    }
    return std::nullopt;
}
