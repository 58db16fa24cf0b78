// The courseware list's ground and media pictures (its selection mark is the thumbnails' one); the interactions menu's item
// faces and grounds; the question-bank pop-up's grounds.
#include "popupmenuimages.h"

#include <QByteArray>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QtMath>

#include <functional>
#include <vector>

namespace {

// Draws the pictures of the courseware list, the interactions menu and the question-bank pop-up.
// popupMenuImageFor builds the list of entries, finds the one with the wanted path and returns its
// size with a function that paints it later. Most grounds share drawPointing, the media pictures
// share drawMedia and the menu items share drawItem, with lambdas fixing the arguments for each
// path. The items that have three faces are not written out as rows: their paths and lambdas are
// generated from a short table of names.
enum class Face { Normal, Hover, Pressed };

const QColor Edge(0xc9, 0xdb, 0xe3);
const QColor Ground(0xff, 0xff, 0xff, 246);
const QColor Ink(0x64, 0x68, 0x6d);
const QColor Accent(0x00, 0xa0, 0xe9);
const QColor AccentDark(0x00, 0x74, 0xc9);
const QColor Alert(0xe8, 0x4d, 0x3d);

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A panel with an arrow at the middle of one side: "_left" panels lie left of what they point at,
// so their arrow is on the right.
void drawPointing(QPainter &p, const QSizeF &size, bool arrowRight, qreal arrow, qreal radius)
{
    const qreal w = size.width(), h = size.height(), mid = h / 2;
    // The arrow's strip is taken off the width, and the half-pixel inset keeps the 1-wide outline
    // sharp and inside the picture. At 253 wide with an arrow of 7, a right-pointing body runs
    // from 0.5 to 245.5 and its tip reaches 252.5.
    const QRectF body = arrowRight ? QRectF(0.5, 0.5, w - arrow - 1, h - 1) : QRectF(arrow + 0.5, 0.5, w - arrow - 1, h - 1);
    QPainterPath path = rounded(body, radius);
    QPainterPath tip;
    // The arrow's base lies one pixel inside the body so that the two shapes overlap and unite
    // without a seam.
    if (arrowRight)
        tip.addPolygon(QPolygonF({QPointF(body.right() - 1, mid - arrow), QPointF(w - 0.5, mid), QPointF(body.right() - 1, mid + arrow)}));
    else
        tip.addPolygon(QPolygonF({QPointF(body.left() + 1, mid - arrow), QPointF(0.5, mid), QPointF(body.left() + 1, mid + arrow)}));
    p.setPen(QPen(Edge, 1));
    p.setBrush(Ground);
    // Uniting gives one outline. Drawn separately, the edge would cross the arrow's base and the
    // translucent ground would be laid twice where they overlap.
    p.drawPath(path.united(tip));
}

// The list's ground, stretched by its 20-pixel borders.
void drawListGround(QPainter &p)
{
    p.setPen(QPen(Edge, 1));
    p.setBrush(Ground);
    // The radius of 12 stays within the 20-pixel borders, so stretching the middle leaves the
    // corners round.
    p.drawPath(rounded(QRectF(0.5, 0.5, 59, 59), 12));
}

// The stand-in of a video until its cover arrives, and the audio picture: 120 x 90.
void drawMedia(QPainter &p, bool video)
{
    p.setPen(Qt::NoPen);
    p.setBrush(video ? QColor(0x2c, 0x3e, 0x50) : QColor(0x1a, 0x9e, 0x93));
    p.drawPath(rounded(QRectF(0, 0, 120, 90), 10));
    p.setBrush(Qt::white);
    if (video) {
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QRectF(40, 25, 40, 40));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(54, 35), QPointF(70, 45), QPointF(54, 55)}));
        return;
    }
    // Two note heads. Each stem's right side is flush with its head's: the first head ends at x
    // 58, and a 3-wide stem centred on 56.5 does too.
    p.drawEllipse(QRectF(44, 52, 14, 11));
    p.drawEllipse(QRectF(66, 48, 14, 11));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(56.5, 57), QPointF(56.5, 27));
    p.drawLine(QPointF(78.5, 53), QPointF(78.5, 23));
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::FlatCap));
    // The beam runs 2 pixels below the stems' tops, and its half width of 3 covers them.
    p.drawLine(QPointF(56.5, 29), QPointF(78.5, 25));
}

// Selects the glyph in drawItem. The values don't follow the file names: "answer" is drawn as Vote
// and "screen" as Race.
enum class Item { Timer, Vote, Race, Reward, Notice, Phonetic, Reading, Lucky, Lianmai, LianmaiEnd };

QColor inkOf(Face face)
{
    return face == Face::Normal ? Ink : face == Face::Hover ? Accent : AccentDark;
}

// One item's picture, 30 x 30 (the lianmai ones too): a glyph on a soft disc that shows the face.
void drawItem(QPainter &p, Item item, Face face)
{
    // The ending item stays red in whatever face is asked for; only its disc follows the face.
    const QColor ink = item == Item::LianmaiEnd ? Alert : inkOf(face);
    p.setPen(Qt::NoPen);
    p.setBrush(face == Face::Normal ? QColor(0x64, 0x68, 0x6d, 24) : QColor(0x00, 0xa0, 0xe9, face == Face::Hover ? 40 : 70));
    p.drawEllipse(QRectF(1, 1, 28, 28));
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The glyphs are outlines by default; a case that wants a solid shape sets the brush itself.
    p.setBrush(Qt::NoBrush);
    switch (item) {
    case Item::Timer:
        p.drawEllipse(QRectF(8, 9, 14, 14));
        p.drawLine(QPointF(15, 16), QPointF(15, 12));
        p.drawLine(QPointF(15, 16), QPointF(18, 18));
        p.drawLine(QPointF(13, 6.5), QPointF(17, 6.5));
        break;
    case Item::Vote:
        for (int i = 0; i < 3; ++i) {
            // The rows start at y 8, 13.5 and 19, and each line runs 1.5 lower, through the middle
            // of its 3-high box.
            p.drawRect(QRectF(8, 8 + i * 5.5, 3, 3));
            p.drawLine(QPointF(14, 9.5 + i * 5.5), QPointF(22, 9.5 + i * 5.5));
        }
        break;
    case Item::Race:
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(17, 6), QPointF(9, 17), QPointF(14.5, 17), QPointF(13, 24), QPointF(21, 13),
                                 QPointF(15.5, 13)}));
        break;
    case Item::Reward: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, alternating between radius 8 and 3.6. Starting at -90
            // degrees puts the first one straight up, at (15, 8), because y grows downwards.
            const qreal r = i % 2 ? 3.6 : 8, a = M_PI / 5 * i - M_PI / 2;
            star << QPointF(15 + r * qCos(a), 16 + r * qSin(a));
        }
        p.setBrush(ink);
        p.drawPolygon(star);
        break;
    }
    case Item::Notice:
        p.drawPolygon(QPolygonF({QPointF(8, 12.5), QPointF(12, 12.5), QPointF(19, 8), QPointF(19, 22), QPointF(12, 17.5),
                                 QPointF(8, 17.5)}));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so -60
        // spanning 120 is the right-hand bulge.
        p.drawArc(QRectF(18, 11, 6, 8), -60 * 16, 120 * 16);
        break;
    case Item::Phonetic:
        // A letter "a" of strokes (the generator has no fonts) and the sound going out.
        p.drawEllipse(QRectF(7, 12, 8, 8));
        p.drawLine(QPointF(15, 12), QPointF(15, 20.5));
        p.drawArc(QRectF(14, 10, 6, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(14, 7, 11, 16), -60 * 16, 120 * 16);
        break;
    case Item::Reading:
        // One continuous stroke: round both pages back to the top of the spine at (15, 10), then
        // down the spine.
        p.drawPolyline(QPolygonF({QPointF(15, 10), QPointF(8, 8), QPointF(8, 21), QPointF(15, 23), QPointF(22, 21),
                                  QPointF(22, 8), QPointF(15, 10), QPointF(15, 23)}));
        break;
    case Item::Lucky:
        p.drawRect(QRectF(8, 13, 14, 10));
        p.drawLine(QPointF(15, 13), QPointF(15, 23));
        p.drawLine(QPointF(7, 13), QPointF(23, 13));
        p.drawArc(QRectF(10, 7, 5, 6), 0, 180 * 16);
        p.drawArc(QRectF(15, 7, 5, 6), 0, 180 * 16);
        break;
    case Item::Lianmai:
    case Item::LianmaiEnd:
        p.drawRoundedRect(QRectF(12, 6, 6, 11), 3, 3);
        // The lower half of the ellipse, whose lowest point (15, 20) is where the stem begins.
        p.drawArc(QRectF(9, 10, 12, 10), 180 * 16, 180 * 16);
        p.drawLine(QPointF(15, 20), QPointF(15, 24));
        if (item == Item::LianmaiEnd)
            p.drawLine(QPointF(8, 7), QPointF(22, 23));
        break;
    }
}

struct Entry
{
    // Not owned: the text has to outlive the entry, which holds for literals and for the static
    // paths below.
    const char *path;
    int width;
    int height;
    // A std::function because the generated entries' lambdas capture their item and face.
    std::function<void(QPainter &)> draw;
};

// Makes a new list at each call: the fixed rows, then three generated ones for each name in the
// faced table.
std::vector<Entry> entries()
{
    std::vector<Entry> list = {
        {"res/ppt/instruments-icons/pptselectbackground.png", 60, 60, drawListGround},
        {"res/ppt/instruments-icons/video.png", 120, 90, [](QPainter &p) { drawMedia(p, true); }},
        {"res/ppt/instruments-icons/audio.png", 120, 90, [](QPainter &p) { drawMedia(p, false); }},
        {"res/ppt/instruments-icons/popbackground4Rows_left.png", 253, 230,
         [](QPainter &p) { drawPointing(p, QSizeF(253, 230), true, 7, 10); }},
        {"res/ppt/instruments-icons/popbackground4Rows_right.png", 253, 230,
         [](QPainter &p) { drawPointing(p, QSizeF(253, 230), false, 7, 10); }},
        {"res/ppt/instruments-icons/popbackground1_left.png", 253, 80,
         [](QPainter &p) { drawPointing(p, QSizeF(253, 80), true, 7, 10); }},
        {"res/ppt/instruments-icons/popbackground1.png", 253, 80,
         [](QPainter &p) { drawPointing(p, QSizeF(253, 80), false, 7, 10); }},
        {"res/ppt/instruments-icons/question_bank_bg_left_show.png", 75, 63,
         [](QPainter &p) { drawPointing(p, QSizeF(75, 63), true, 7, 8); }},
        {"res/ppt/instruments-icons/question_bank_bg_right_show.png", 75, 63,
         [](QPainter &p) { drawPointing(p, QSizeF(75, 63), false, 7, 8); }},
        {"res/ppt/instruments-icons/reading-normal.png", 30, 30, [](QPainter &p) { drawItem(p, Item::Reading, Face::Normal); }},
        {"res/ppt/instruments-icons/lianmai.png", 30, 30, [](QPainter &p) { drawItem(p, Item::Lianmai, Face::Normal); }},
        {"res/ppt/instruments-icons/lianmai_end.png", 30, 30, [](QPainter &p) { drawItem(p, Item::LianmaiEnd, Face::Normal); }},
    };
    // Items with three faces: <name><separator>normal, hover and press.
    const struct
    {
        const char *name;
        const char *separator;
        Item item;
    } faced[] = {{"timer", "-", Item::Timer},       {"answer", "-", Item::Vote},       {"screen", "-", Item::Race},
                 {"reward", "-", Item::Reward},     {"notice", "-", Item::Notice},     {"phonetic", "_", Item::Phonetic},
                 {"lucky", "-", Item::Lucky}};
    // Static because the entries keep bare pointers into these arrays, which must still be valid
    // after the return. It is filled on the first call and not changed afterwards.
    static std::vector<QByteArray> paths;
    if (paths.empty()) {
        for (const auto &f : faced) {
            for (const char *face : {"normal", "hover", "press"})
                paths.push_back(QByteArray("res/ppt/instruments-icons/") + f.name + f.separator + face + ".png");
        }
    }
    // Walks the paths in the order they were filled, so both inner loops must list the faces
    // alike. Index 4, for example, is "answer-hover.png" and has to meet Vote with Hover.
    int at = 0;
    for (const auto &f : faced) {
        for (Face face : {Face::Normal, Face::Hover, Face::Pressed}) {
            // Copied so that the lambda holds its own value; the faced table is gone once this
            // function returns.
            const Item item = f.item;
            list.push_back({paths[at++].constData(), 30, 30, [item, face](QPainter &p) { drawItem(p, item, face); }});
        }
    }
    return list;
}

} // namespace

std::optional<DrawnImage> popupMenuImageFor(const QString &path)
{
    // The temporary list lives until the loop ends, and the result takes its own copy of the draw
    // function before that.
    for (const Entry &entry : entries()) {
        if (path == QLatin1String(entry.path))
            return DrawnImage{entry.width, entry.height, entry.draw};
    }
    return std::nullopt;
}
