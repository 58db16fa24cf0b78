// Painting probes on the painted icon: layers, eliding, vertical text, underline, frame and copies.
#include <corekit/buttonicon.h>

#include "widgetsupport.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

using widgetsupport::inkBox;
using widgetsupport::solid;
using widgetsupport::solidFile;

namespace {

const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Ink(20, 20, 20);

bool isInk(QColor c)
{
    return c.alpha() > 0;
}

QColor at(const QPixmap &pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

} // namespace

TEST(ButtonIcon, LayersWithoutText)
{
    ButtonIcon icon(40, 30);
    icon.setBackgroundColor(Green);
    icon.setIcon(solid(10, 10, Blue), QPoint(5, 5));
    icon.setUnderLine(QPoint(0, 25), 40, 2, Red); // paints
    icon.setBoundary(Ink);
    icon.paint();
    EXPECT_EQ(at(icon, 20, 10), Green);
    EXPECT_EQ(at(icon, 5, 5), Blue);
    EXPECT_EQ(at(icon, 14, 14), Blue);
    EXPECT_EQ(at(icon, 15, 15), Green);
    EXPECT_EQ(at(icon, 20, 26), Red);
    EXPECT_EQ(at(icon, 0, 0), Ink);    // the frame lies inside the pixmap
    EXPECT_EQ(at(icon, 39, 29), Ink);
    EXPECT_EQ(at(icon, 1, 1), Green);

    // The picture by path wins over the picture given before.
    icon.setIcon(solidFile(QStringLiteral("red10.png"), 10, 10, Red), QPoint(5, 5));
    icon.paint();
    EXPECT_EQ(at(icon, 5, 5), Red);
    // And giving a picture clears the path.
    icon.setIcon(solid(10, 10, Blue), QPoint(5, 5));
    icon.paint();
    EXPECT_EQ(at(icon, 5, 5), Blue);
}

TEST(ButtonIcon, ABackgroundImageHidesTheBackgroundColour)
{
    ButtonIcon icon(40, 30);
    icon.setBackgroundColor(Green);
    icon.setBackground(solidFile(QStringLiteral("blue20.png"), 20, 20, Blue), QPoint(10, 5));
    icon.paint();
    EXPECT_EQ(at(icon, 15, 10), Blue);
    EXPECT_EQ(at(icon, 2, 2).alpha(), 0); // no fill beside the image
}

TEST(ButtonIcon, ElidedTextEndsWithAnEllipsisInsideTheBoxLessTwenty)
{
    const QString longText = QStringLiteral("A caption much longer than its box");
    ButtonIcon elided(200, 40);
    elided.setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    elided.setText(longText, QPoint(0, 0), 10, 120, 40, Ink, true, true);
    elided.paint();

    // The same as a plain text already shortened to 100 pixels with an ellipsis.
    const QString expected = QFontMetrics(ButtonIcon::getFont(10, 50)).elidedText(longText, Qt::ElideRight, 100);
    ASSERT_TRUE(expected.endsWith(QChar(0x2026)));
    ButtonIcon reference(200, 40);
    reference.setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    reference.setText(expected, QPoint(0, 0), 10, 120, 40, Ink, true, false);
    reference.paint();
    EXPECT_EQ(elided.toImage(), reference.toImage());
    EXPECT_LE(inkBox(elided.toImage(), isInk).right(), 100);

    // Without eliding the fixed box wraps, inside its width.
    ButtonIcon wrapped(200, 80);
    wrapped.setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    wrapped.setText(longText, QPoint(0, 0), 10, 120, 80, Ink, true, false);
    wrapped.paint();
    const QRect box = inkBox(wrapped.toImage(), isInk);
    EXPECT_LT(box.right(), 120);
    EXPECT_GT(box.height(), QFontMetrics(ButtonIcon::getFont(10, 50)).height());
}

TEST(ButtonIcon, VerticalTextIsCentredWithLatinLettersThreePixelsRight)
{
    // One character: its top is y + (box height - character height) / 2; drawn like a free
    // text at that place (3 pixels further right for a Latin letter).
    struct Case
    {
        QString text;
        int shift;
    };
    const Case cases[] = {{QStringLiteral("A"), 3}, {QString(QChar(0x4E2D)), 0}};
    for (const Case &c : cases) {
        ButtonIcon vertical(60, 120);
        vertical.setText(c.text, QPoint(10, 5), 12, 30, 100, Ink, false, false);
        vertical.setTextAlignVertical(true, 4, 20);
        vertical.paint();

        ButtonIcon free(60, 120);
        free.setText(c.text, QPoint(10 + c.shift, 5 + 40), 12, 30, 100, Ink, false, false);
        free.paint();
        EXPECT_EQ(vertical.toImage(), free.toImage()) << qPrintable(c.text);
        EXPECT_TRUE(inkBox(vertical.toImage(), isInk).isValid());
    }

    // The text is cut to the maximum number of characters.
    const QString ideographs(4, QChar(0x4E2D));
    ButtonIcon cut(60, 200);
    cut.setText(ideographs, QPoint(10, 5), 12, 30, 180, Ink, false, false);
    cut.setTextAlignVertical(true, 2, 20);
    cut.paint();
    ButtonIcon two(60, 200);
    two.setText(ideographs.left(2), QPoint(10, 5), 12, 30, 180, Ink, false, false);
    two.setTextAlignVertical(true, 9, 20);
    two.paint();
    EXPECT_EQ(cut.toImage(), two.toImage());
}

TEST(ButtonIcon, UnderLineVisibilityAndCopies)
{
    ButtonIcon icon(40, 20);
    icon.setUnderLineVisible(true); // no underline yet: nothing to show
    EXPECT_EQ(at(icon, 10, 18).alpha(), 0);

    icon.setUnderLine(QPoint(0, 17), 40, 2, Red);
    EXPECT_EQ(at(icon, 10, 18), Red);
    icon.setUnderLineVisible(false);
    EXPECT_EQ(at(icon, 10, 18).alpha(), 0);
    icon.setUnderLineVisible(true);

    ButtonIcon copy(icon);
    copy.setUnderLine(QPoint(0, 17), 40, 2, Blue);
    EXPECT_EQ(at(copy, 10, 18), Blue);
    EXPECT_EQ(at(icon, 10, 18), Red);

    ButtonIcon assigned;
    assigned = icon;
    assigned.setUnderLineVisible(false);
    EXPECT_EQ(at(icon, 10, 18), Red);
    EXPECT_EQ(at(assigned, 10, 18).alpha(), 0);
}

TEST(ButtonIcon, MakeIconPaintsPictureAndCaption)
{
    const QString path = solidFile(QStringLiteral("green8.png"), 8, 8, Green);
    std::unique_ptr<ButtonIcon> icon(
        ButtonIcon::makeIcon(path, 100, 30, QPoint(2, 2), QStringLiteral("Go"), QPoint(20, 0), 10, 80, 30, Ink,
                             true, false));
    ASSERT_EQ(icon->size(), QSize(100, 30));
    EXPECT_EQ(at(*icon, 3, 3), Green);
    EXPECT_EQ(icon->getText(), QStringLiteral("Go"));
    const QRect text = inkBox(icon->toImage(), [](QColor c) { return c.alpha() > 0 && c.green() < 200; });
    ASSERT_TRUE(text.isValid());
    EXPECT_NEAR(text.center().x(), 60, 3); // centred in the box 20 .. 100

    const QFont font = ButtonIcon::getFont(13, 75);
    EXPECT_EQ(font.pointSize(), 13);
    EXPECT_EQ(font.weight(), 75);
    EXPECT_FALSE(font.italic());
}
