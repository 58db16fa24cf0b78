// Draws the flat images of the resource files (popup backgrounds, buttons, close buttons, the mask).
//
// Run at build time: drawimages <output folder> <path>... Each image named is written as
// <output folder>/<path>, the path being its name in the resource files (":/res/..." without the
// ":/"); a path that is not drawn here fails the build. Change the shapes here and rebuild to
// redraw them; nothing but shapes and colours is used.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

const QColor HeaderTeal(0x1a, 0x9e, 0x93);
const QColor PanelWhite(0xff, 0xff, 0xff);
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

// A pill button: a face 40 pixels high (the caption's box) over a lip that reads as its edge.
void drawButton(QPainter &p, const QColor &face, const QColor &lip, bool pressed)
{
    p.setPen(Qt::NoPen);
    if (!pressed) {
        p.setBrush(lip);
        p.drawPath(roundedRect(QRectF(1, 4, 118, 40), 20));
    }
    p.setBrush(face);
    p.drawPath(roundedRect(QRectF(1, pressed ? 2 : 0, 118, 40), 20));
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
    {"res/small_pop_yellow_btn_normal.png", 120, 50, [](QPainter &p) { drawButton(p, YellowFace, YellowLip, false); }},
    {"res/small_pop_yellow_btn_hover.png", 120, 50, [](QPainter &p) { drawButton(p, YellowHover, YellowLip, false); }},
    {"res/small_pop_yellow_btn_press.png", 120, 50, [](QPainter &p) { drawButton(p, YellowPress, YellowLip, true); }},
    {"res/small_pop_blue_btn_normal.png", 120, 50, [](QPainter &p) { drawButton(p, BlueFace, BlueLip, false); }},
    {"res/small_pop_blue_btn_hover.png", 120, 50, [](QPainter &p) { drawButton(p, BlueHover, BlueLip, false); }},
    {"res/small_pop_blue_btn_press.png", 120, 50, [](QPainter &p) { drawButton(p, BluePress, BlueLip, true); }},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: drawimages <output folder> <path>...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const Image *found = nullptr;
        for (const Image &candidate : images) {
            if (qstrcmp(candidate.path, argv[i]) == 0)
                found = &candidate;
        }
        if (!found) {
            std::fprintf(stderr, "drawimages: no drawing for %s\n", argv[i]);
            return 1;
        }
        const Image &image = *found;
        const QString file = out.filePath(QString::fromLatin1(image.path));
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
        if (!canvas.save(file, "PNG")) {
            std::fprintf(stderr, "drawimages: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
