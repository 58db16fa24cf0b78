// The vote dialogs' pictures: the blue grounds of the setting, the card and the statistics, the
// lettered option discs in two sizes, the mode radios, add and minus, the page arrows, the group
// page's rank badge and tip, and the screenshot bar's ground and camera.
#include "interactiveimages.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>

namespace {

enum class Face { Normal, Hover, Pressed };

const QColor BlueTop(0x46, 0x9c, 0xf5), BlueBottom(0x25, 0x6b, 0xd8);
const QColor Rim(255, 255, 255, 90);

QPen roundPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The blue ground on which the vote dialogs write in white, over the rectangle.
void drawBluePanel(QPainter &p, const QRectF &panel, qreal radius)
{
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, BlueTop);
    fill.setColorAt(1, BlueBottom);
    p.setPen(QPen(Rim, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(panel.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
}

// An option's disc (without its letter, which the program writes on it): deep blue, or orange
// when the option is marked or picked, lighter under the pointer and darker while pressed.
void drawOption(QPainter &p, qreal side, bool reverse, Face face)
{
    const QColor base = reverse ? QColor(0xff, 0x93, 0x1e) : QColor(0x1b, 0x58, 0xbd);
    const QColor fill = face == Face::Hover ? base.lighter(118) : face == Face::Pressed ? base.darker(118) : base;
    const QRectF disc(2, 2, side - 4, side - 4);
    QRadialGradient shine(QPointF(side * 0.38, side * 0.32), side * 0.7);
    shine.setColorAt(0, fill.lighter(112));
    shine.setColorAt(1, fill);
    p.setPen(QPen(QColor(255, 255, 255, face == Face::Pressed ? 150 : 220), side > 64 ? 2.5 : 2));
    p.setBrush(shine);
    p.drawEllipse(disc);
}

// 14 x 14, so that "single" and its radio fit the 50 pixels before the "multi" radio.
void drawRadio(QPainter &p, bool selected)
{
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(QColor(255, 255, 255, selected ? 40 : 20));
    p.drawEllipse(QRectF(1.2, 1.2, 11.6, 11.6));
    if (!selected)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd5, 0x4a));
    p.drawEllipse(QRectF(4, 4, 6, 6));
}

// Add and minus beside the option rows: a white glyph in a light ring.
void drawStep(QPainter &p, bool add)
{
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.2));
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(QRectF(0.8, 0.8, 16.4, 16.4));
    p.setPen(roundPen(Qt::white, 2));
    p.drawLine(QPointF(5, 9), QPointF(13, 9));
    if (add)
        p.drawLine(QPointF(9, 5), QPointF(9, 13));
}

void drawArrow(QPainter &p, bool right)
{
    p.setPen(roundPen(Qt::white, 2.6));
    p.setBrush(Qt::NoBrush);
    if (right)
        p.drawPolyline(QPolygonF({QPointF(3, 3), QPointF(11, 12), QPointF(3, 21)}));
    else
        p.drawPolyline(QPolygonF({QPointF(11, 3), QPointF(3, 12), QPointF(11, 21)}));
}

// The screenshot bar's ground, opaque to its edges: the bar is a window of its own.
void drawBarGround(QPainter &p)
{
    QLinearGradient fill(0, 0, 0, 40);
    fill.setColorAt(0, QColor(0x55, 0x61, 0x6e));
    fill.setColorAt(1, QColor(0x42, 0x4c, 0x58));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(QRectF(0, 0, 300, 40));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(0, 0.5), QPointF(300, 0.5));
}

void drawCamera(QPainter &p)
{
    p.setPen(roundPen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.addRoundedRect(QRectF(1.5, 5.5, 19, 13), 2.5, 2.5);
    p.drawPath(body);
    p.drawPolyline(QPolygonF({QPointF(6.5, 5.5), QPointF(8.5, 2), QPointF(13.5, 2), QPointF(15.5, 5.5)}));
    p.drawEllipse(QPointF(11, 12), 3.6, 3.6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(17.2, 8.4), 0.9, 0.9);
}

void drawRankBadge(QPainter &p)
{
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(QColor(0xff, 0x86, 0x1a));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
}

// The names' tip: a white sheet whose arrow at the top points at the pointer (x 113).
void drawTip(QPainter &p)
{
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(0.5, 9.5, 249, 104), 8, 8);
    QPainterPath arrow;
    arrow.addPolygon(QPolygonF({QPointF(104, 10.5), QPointF(113, 1), QPointF(122, 10.5)}));
    p.setPen(QPen(QColor(0xc9, 0xdb, 0xe3), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet.united(arrow));
}

struct Entry
{
    const char *path;
    DrawnImage image;
};

DrawnImage option(int side, bool reverse, Face face)
{
    return {side, side, [side, reverse, face](QPainter &p) { drawOption(p, side, reverse, face); }};
}

const Entry entries[] = {
    // The grounds: the card and the six-seat statistics on a panel inset in their 565 x 351
    // window (close button at 430, 50), the setting and the statistics chart nearly to their edges.
    {"res/popup/popup_bg_blue.png", {565, 351, [](QPainter &p) { drawBluePanel(p, QRectF(90, 34, 380, 304), 18); }}},
    // The setting's close button (at 340, 0) straddles the panel's corner.
    {"res/popup/popup_bg_openClass.png", {368, 248, [](QPainter &p) { drawBluePanel(p, QRectF(0, 6, 362, 242), 16); }}},
    {"res/vote/vote_group_bg.png", {440, 375, [](QPainter &p) { drawBluePanel(p, QRectF(0, 0, 440, 375), 18); }}},
    // The card's options, 72 x 72, and the setting's, 62 x 62.
    {"res/abcd_option_normal.png", option(72, false, Face::Normal)},
    {"res/abcd_option_hover.png", option(72, false, Face::Hover)},
    {"res/abcd_option_press.png", option(72, false, Face::Pressed)},
    {"res/abcd_option_reverse_normal.png", option(72, true, Face::Normal)},
    {"res/abcd_option_reverse_hover.png", option(72, true, Face::Hover)},
    {"res/abcd_option_reverse_press.png", option(72, true, Face::Pressed)},
    {"res/abcd_option_normal_mini.png", option(62, false, Face::Normal)},
    {"res/abcd_option_hover_mini.png", option(62, false, Face::Hover)},
    {"res/abcd_option_press_mini.png", option(62, false, Face::Pressed)},
    {"res/abcd_option_reverse_normal_mini.png", option(62, true, Face::Normal)},
    {"res/abcd_option_reverse_hover_mini.png", option(62, true, Face::Hover)},
    {"res/abcd_option_reverse_press_mini.png", option(62, true, Face::Pressed)},
    {"res/radio_unselected.png", {14, 14, [](QPainter &p) { drawRadio(p, false); }}},
    {"res/radio_selected.png", {14, 14, [](QPainter &p) { drawRadio(p, true); }}},
    {"res/popup/minus.png", {18, 18, [](QPainter &p) { drawStep(p, false); }}},
    {"res/popup/add.png", {18, 18, [](QPainter &p) { drawStep(p, true); }}},
    {"res/vote/vote_left_btn.png", {14, 24, [](QPainter &p) { drawArrow(p, false); }}},
    {"res/vote/vote_right_btn.png", {14, 24, [](QPainter &p) { drawArrow(p, true); }}},
    {"res/vote/vote_group_circle.png", {16, 16, drawRankBadge}},
    {"res/vote/vote_group_tip.png", {250, 114, drawTip}},
    {"res/vote/gray_button_bg.png", {300, 40, drawBarGround}},
    {"res/vote/vote_camera.png", {22, 20, drawCamera}},
};

} // namespace

std::optional<DrawnImage> interactiveImageFor(const QString &path)
{
    for (const Entry &entry : entries) {
        if (path == QLatin1String(entry.path))
            return entry.image;
    }
    return std::nullopt;
}
