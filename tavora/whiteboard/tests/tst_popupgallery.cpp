// Pictures of the tool pop-ups for a person to look at (build/tests/gallery, or
// TAVORA_GALLERY_DIR): each pop-up in both looks beside a stand-in of the tool bar it opens from,
// with a chosen colour marked, and one sheet of them all (the picture of docs/), in English as the
// program shows them with its translation installed.
#include <whiteboard/cclearhandwritingwidget.h>
#include <whiteboard/ceraserselectwidget.h>
#include <whiteboard/cpenselectwidget.h>
#include <whiteboard/cpentoolbutton.h>
#include <whiteboard/cshapeselectwidget.h>
#include <whiteboard/cshapetoolbutton.h>
#include <whiteboard/ctextselectwidget.h>

#include <corekit/clickablelabel.h>

#include <testsupport/gallery.h>
#include <testsupport/widgetprobe.h>

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor Board(0x3d, 0x4c, 0x58);

// The pop-up opened from a stand-in tool bar: to the bar's left in the arrow-at-the-left look (as
// in every class type but 3), to its right otherwise, centred on the bar's 50 pixel button.
QPixmap beside(widgetprobe::Window &window, QWidget *popup, bool arrowAtLeft,
              const std::function<void()> &whenShown = {})
{
    auto *bar = new QWidget(&window);
    bar->setStyleSheet(QStringLiteral("background: #22313b; border-radius: 6px;"));
    bar->setAttribute(Qt::WA_StyledBackground);
    const int barWidth = 44, gap = 9;
    const int height = qMax(popup->height(), 50) + 24;
    const int width = popup->width() + gap + barWidth + 24;
    const QPoint origin(20, 20);
    bar->setGeometry(arrowAtLeft ? origin.x() + 12 + popup->width() + gap : origin.x() + 12, origin.y(), barWidth, height);
    popup->move(arrowAtLeft ? origin.x() + 12 : origin.x() + 12 + barWidth + gap,
                origin.y() + (height - popup->height()) / 2);
    bar->show();
    popup->show();
    popup->raise();
    if (whenShown)
        whenShown();
    const QPixmap picture = window.grab(QRect(origin, QSize(width, height)));
    delete bar;
    return picture;
}

void keep(gallery::Sheet &sheet, const QString &name, const QString &caption, const QPixmap &picture)
{
    EXPECT_FALSE(gallery::save(name, picture).isEmpty()) << qPrintable(name);
    sheet.add(caption, picture);
}

} // namespace

TEST(PopupGallery, EveryPopupInBothLooks)
{
    gallery::Translation english(QStringLiteral("tavora_en_US"));
    ASSERT_TRUE(english.loaded());
    widgetprobe::Window window(QSize(600, 400), Board);
    gallery::Sheet sheet(QStringLiteral("The board's tool pop-ups"), 900);
    for (bool arrowAtLeft : {true, false}) {
        const QString look = arrowAtLeft ? QStringLiteral("left") : QStringLiteral("right");
        const QString lookCaption = arrowAtLeft ? QStringLiteral(", bar at the right") : QStringLiteral(", bar at the left");

        auto *text = new CTextSelectWidget(&window, arrowAtLeft);
        text->setLevel(2);
        text->setColor(QColor(238, 47, 35));
        keep(sheet, QStringLiteral("whiteboard-popup-text-") + look, QStringLiteral("text, red") + lookCaption,
             beside(window, text, arrowAtLeft));
        delete text;

        auto *pen = new CPenSelectWidget(&window, arrowAtLeft);
        pen->setColor(QColor(23, 55, 94));
        keep(sheet, QStringLiteral("whiteboard-popup-pen-") + look, QStringLiteral("pen, dark blue") + lookCaption,
             beside(window, pen, arrowAtLeft));
        delete pen;

        auto *shape = new CShapeSelectWidget(&window, arrowAtLeft);
        shape->setColor(QColor(0, 176, 80));
        keep(sheet, QStringLiteral("whiteboard-popup-shape-") + look, QStringLiteral("shape, green, arrow") + lookCaption,
             beside(window, shape, arrowAtLeft, [&] {
                 widgetprobe::click(shape->findChildren<CShapeToolButton *>().at(3), QPoint(12, 12));
                 widgetprobe::hover(&window, QPoint(2, 2)); // no hover frame in the picture
             }));
        EXPECT_EQ(shape->shape(), 8);
        delete shape;

        auto *eraser = new CEraserSelectWidget(&window, arrowAtLeft);
        eraser->setFixedSize(147, 70);
        keep(sheet, QStringLiteral("whiteboard-popup-eraser-") + look, QStringLiteral("eraser") + lookCaption,
             beside(window, eraser, arrowAtLeft));
        delete eraser;

        auto *clear = new CClearHandWritingWidget(&window, arrowAtLeft);
        keep(sheet, QStringLiteral("whiteboard-popup-clear-") + look, QStringLiteral("clear all") + lookCaption,
             beside(window, clear, arrowAtLeft));
        delete clear;
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-tool-popups"), sheet.finish()).isEmpty());
}
