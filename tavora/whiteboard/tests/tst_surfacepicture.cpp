// The picture of docs/: a surface over a courseware page with every kind of element on it, drawn
// as in class: the teacher's own strokes, shapes, text and eraser through mouse and pen input,
// the halo on, a page of another participant's elements from the worker beneath them, and their
// laser pointer.
#include "surfacetestsupport.h"

#include "pencilinstrument.h"

#include <whiteboard/imagearea.h>
#include <whiteboard/texttool.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace surfacetest;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// A courseware page as the web view would show it under the surface.
QPixmap coursewarePage()
{
    QPixmap page(kWidth, kHeight);
    page.fill(QColor(0xfb, 0xfa, 0xf4));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe4, 0xe8, 0xe0), 1));
    for (int y = 110; y < kHeight; y += 36)
        p.drawLine(40, y, kWidth - 40, y);
    p.fillRect(0, 0, kWidth, 84, QColor(0x2f, 0x6f, 0x8f));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(40, 0, kWidth - 80, 84), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Fractions: one half"));
    // A pie cut in two, one half shaded.
    const QRectF pie(120, 150, 240, 240);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 3));
    p.setBrush(QColor(0xff, 0xe0, 0x8a));
    p.drawPie(pie, 90 * 16, 180 * 16);
    p.setBrush(Qt::white);
    p.drawPie(pie, -90 * 16, 180 * 16);
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(26);
    p.setFont(body);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QPointF(470, 190), QStringLiteral("The pie has 2 equal parts."));
    p.drawText(QPointF(470, 240), QStringLiteral("One part is one half."));
    p.drawText(QPointF(470, 290), QStringLiteral("We write it as"));
    QFont big(body);
    big.setPixelSize(44);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QPointF(690, 296), QStringLiteral("1/2"));
    return page;
}

// Mouse samples along a curve, at a hand's pace on the pencil's clock.
void handStroke(ImageArea &surface, qint64 &clock, const std::function<QPointF(double)> &curve, int samples)
{
    press(surface, curve(0).toPoint());
    for (int i = 1; i <= samples; ++i) {
        clock += 14;
        move(surface, curve(double(i) / samples).toPoint());
    }
    clock += 14;
    release(surface, curve(1).toPoint());
}

// Another participant's page: a green tick and a blue loop, as the server would send them.
PenList othersPage()
{
    PenList list;
    auto tick = deviceElement(3, {}, 3, QColor(0x1f, 0x9d, 0x55));
    const QPointF tickPoints[] = {{835, 410}, {835, 410}, {835, 410}, {845, 422}, {855, 436}, {866, 424},
                                  {880, 400}, {896, 378}, {910, 360}, {910, 360}};
    for (const QPointF &point : tickPoints)
        tick->points.append(penPointAt(point, 5.0f));
    tick->page_num = 4;
    auto loop = deviceElement(3, {}, 3, QColor(0x2a, 0x5d, 0xd8));
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 2 * M_PI / 40;
        loop->points.append(penPointAt(QPointF(722 + 58 * std::cos(a), 282 + 34 * std::sin(a)), 3.5f));
    }
    loop->page_num = 4;
    list.pens << tick.release() << loop.release();
    return list;
}

} // namespace

TEST(SurfacePicture, EveryElementKindOverACoursewarePage)
{
    IniValue pressure(QStringLiteral("/pencilpressure/enable"), true);
    QWidget host;
    host.setFixedSize(kWidth, kHeight);
    auto *page = new QLabel(&host);
    page->setPixmap(coursewarePage());
    page->setGeometry(0, 0, kWidth, kHeight);
    auto *surface = new ImageArea(&host);
    surface->resizeImages(kWidth, kHeight);
    surface->move(0, 0);
    surface->setInstrumentsFlag(true);
    TextTool *tool = surface->currentTextTool();
    tool->setParent(&host);
    tool->setGeometry(0, 0, kWidth, kHeight);
    tool->hide();
    QObject::connect(surface, &ImageArea::sig_addTextWidget, &host, [&](int x, int y) {
        tool->show();
        tool->raise();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(26);
        tool->beginEdit(QPoint(x, y), font, surface->textColor(), QSize(kWidth, kHeight));
    });
    QObject::connect(surface, &ImageArea::sig_removeTextWidget, &host, [&] { tool->hide(); });
    QObject::connect(surface, &ImageArea::sig_receiveImage, &host, [&](QImage *image, int) {
        surface->drawImageUnder(*image);
        delete image;
    });
    Elements elements(*surface);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    qint64 clock = 5000;
    qobject_cast<PencilInstrument *>(surface->instrument(3))->setClock([&clock] { return clock; });

    // The pencil with the mouse: a stroke over the title band, where the halo shows against the
    // dark, a wave under the first sentence, and a scribble partly erased.
    surface->setPenWidth(4);
    surface->setPenColor(QColor(0xff, 0xc4, 0x2e));
    handStroke(*surface, clock, [](double t) { return QPointF(262 + 138 * t, 62 + 4 * std::sin(t * 9)); }, 24);
    surface->setPenColor(QColor(238, 43, 35));
    surface->setPenWidth(3);
    handStroke(*surface, clock, [](double t) { return QPointF(470 + 330 * t, 204 + 5 * std::sin(t * 18)); }, 40);
    surface->setPenColor(QColor(0x8e, 0x3b, 0xd8));
    handStroke(*surface, clock, [](double t) { return QPointF(480 + 300 * t, 470 + 22 * std::sin(t * 25)); }, 60);
    surface->setInstrument(2);
    surface->setEraserSize(30);
    drag(*surface, {QPoint(600, 430), QPoint(612, 470), QPoint(620, 510)});

    // The pencil with the pen: a loop round "1/2" whose width follows the pressure.
    surface->setInstrument(3);
    surface->setPenColor(QColor(238, 43, 35));
    surface->setPenWidth(5);
    for (int i = 0; i <= 48; ++i) {
        const double a = -M_PI / 2 + i * 2.1 * M_PI / 48;
        const qreal force = 0.25 + 0.7 * std::sin(M_PI * i / 48);
        pen(*surface, QPointF(730 + 62 * std::cos(a), 282 + 36 * std::sin(a)), force, Qt::LeftButton);
    }
    pen(*surface, QPointF(730, 246), 0.3, Qt::NoButton);

    // The shapes: a rectangle round the first sentence, an ellipse round the pie, an arrow to the
    // shaded half, a line under the second sentence and a dashed one across the pie.
    surface->setShapeColor(QColor(0x1d, 0x6f, 0xd0));
    surface->setInstrument(6);
    drag(*surface, {QPoint(458, 158), QPoint(800, 200), QPoint(806, 202)});
    surface->setInstrument(7);
    drag(*surface, {QPoint(100, 130), QPoint(300, 300), QPoint(380, 410)});
    surface->setShapeColor(QColor(238, 43, 35));
    surface->setInstrument(8);
    drag(*surface, {QPoint(70, 470), QPoint(140, 400), QPoint(190, 330)});
    surface->setInstrument(4);
    drag(*surface, {QPoint(470, 252), QPoint(725, 252)});
    surface->setShapeColor(QColor(0x1d, 0x6f, 0xd0));
    surface->setInstrument(11);
    drag(*surface, {QPoint(470, 330), QPoint(820, 330)});

    // Text through the text box.
    surface->setInstrument(9);
    click(*surface, QPoint(100, 470));
    QTest::keyClicks(tool->findChild<QPlainTextEdit *>(), QStringLiteral("shaded = 1/2"));
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 100));
    ASSERT_FALSE(tool->isVisible());

    // Another participant's strokes drawn by the worker beneath, and their laser pointer.
    surface->receivePenList(othersPage());
    const int before = inkCount(surface->getImage(), QRect(830, 350, 90, 90));
    ASSERT_TRUE(testsupport::waitUntil([&] { return inkCount(surface->getImage(), QRect(830, 350, 90, 90)) > before + 100; }));
    surface->showLaserPoint(QPoint(2100, 6300));

    QSet<int> kinds;
    for (int i = 0; i < elements.count(); ++i)
        kinds.insert(elements.at(i)->type);
    EXPECT_EQ(kinds, (QSet<int>{2, 3, 4, 6, 7, 8, 9, 11}));
    EXPECT_GT(countWhere(surface->getLowerImage(), [](const QColor &c) { return c.alpha() > 200 && c.red() == 250 && c.green() == 240; }), 500);

    testsupport::waitUntil([] { return false; }, 150);
    EXPECT_FALSE(gallery::save(QStringLiteral("whiteboard-surface"), host.grab()).isEmpty());
}
