// The colour pop-ups under real clicks: the swatch cells on their edges, outside the grid and
// with the right button; the marks by pixel probes; the defaults, the choices, their signals,
// values and the choice-made flag; both looks.
#include <whiteboard/cbasecolorselectwidget.h>
#include <whiteboard/cpenselectwidget.h>
#include <whiteboard/cpentoolbutton.h>
#include <whiteboard/cshapeselectwidget.h>
#include <whiteboard/cshapetoolbutton.h>
#include <whiteboard/ctextselectwidget.h>

#include <corekit/clickablelabel.h>

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/widgetprobe.h>

#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>

using widgetprobe::near;

namespace {

const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

// This helper and the two below convert to one format, because images of different formats do not
// compare equal.
QImage picture(const QString &name)
{
    return QPixmap(Icons + name).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage labelImage(ClickableLabel *label)
{
    return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage background(QWidget *widget)
{
    // Takes the picture from the palette's brush, so the check does not depend on what is painted
    // over it.
    return widget->palette().brush(QPalette::Window).texture().toImage().convertToFormat(QImage::Format_ARGB32);
}

// One pop-up of each kind and look, shown in a window.
class ColourPopups : public ::testing::Test
{
protected:
    // The window owns the pop-up as its parent, so a test need not delete it. A child added to a
    // window that is already visible stays hidden until its own show().
    template <typename Popup>
    Popup *make(bool arrowAtLeft)
    {
        auto *popup = new Popup(&window, arrowAtLeft);
        popup->move(20, 20);
        popup->show();
        return popup;
    }

    // The fixture is built anew for each test, so no pop-up or pointer state is carried over by
    // the window.
    widgetprobe::Window window{QSize(400, 300)};
};

} // namespace

TEST_F(ColourPopups, ConstructionDefaults)
{
    for (bool arrowAtLeft : {true, false}) {
        SCOPED_TRACE(arrowAtLeft ? "arrow at the left" : "other look");
        // Created directly instead of through make, so the checks see the pop-ups before they are
        // ever shown. The pointers delete them at the end of each round, ahead of the window.
        std::unique_ptr<CBaseColorSelectWidget> popups[] = {
            std::make_unique<CBaseColorSelectWidget>(&window, arrowAtLeft),
            std::make_unique<CTextSelectWidget>(&window, arrowAtLeft),
            std::make_unique<CShapeSelectWidget>(&window, arrowAtLeft),
            std::make_unique<CPenSelectWidget>(&window, arrowAtLeft),
        };
        for (const auto &popup : popups) {
            EXPECT_EQ(popup->size(), QSize(146, 127));
            EXPECT_FALSE(popup->flag());
            EXPECT_FALSE(popup->color().isValid());
            EXPECT_TRUE(popup->autoFillBackground());
            EXPECT_EQ(background(popup.get()),
                      picture(arrowAtLeft ? QStringLiteral("popbackground_left.png") : QStringLiteral("popbackground.png")));
        }

        // The casts below rely on the order of the array above: text at 1, shape at 2, pen at 3.
        auto *text = static_cast<CTextSelectWidget *>(popups[1].get());
        EXPECT_EQ(text->level(), 1);
        // findChildren returns the labels in the order small, middle, big, which the indexes here
        // and in the later tests depend on.
        const auto labels = text->findChildren<ClickableLabel *>();
        ASSERT_EQ(labels.size(), 3);
        EXPECT_EQ(labelImage(labels[0]), picture(QStringLiteral("text_small_size_selected.png")));
        EXPECT_EQ(labelImage(labels[1]), picture(QStringLiteral("text_middle_size.png")));
        EXPECT_EQ(labelImage(labels[2]), picture(QStringLiteral("text_big_size.png")));

        auto *shape = static_cast<CShapeSelectWidget *>(popups[2].get());
        EXPECT_EQ(shape->shape(), 4);
        const auto shapes = shape->findChildren<CShapeToolButton *>();
        ASSERT_EQ(shapes.size(), 5);
        // Shape 4 belongs to the first button, so that one alone starts selected.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shapes[i]->isSelected(), i == 0) << i;

        auto *pen = static_cast<CPenSelectWidget *>(popups[3].get());
        EXPECT_EQ(pen->penLevel(), 3);
        const auto dots = pen->findChildren<CPenToolButton *>();
        ASSERT_EQ(dots.size(), 4);
        // A dot's level is its index plus 2, so the default level 3 selects the second dot.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dots[i]->isSelected(), i == 1) << i;
        EXPECT_EQ(dots[1]->size(), QSize(12, 12));
    }
}

// Pins the children's places in both looks. The text labels sit at the same x in each, the shape
// buttons shift as a row, and of the pen dots just the first one moves.
TEST_F(ColourPopups, GeometryOfBothLooks)
{
    struct Look
    {
        bool arrowAtLeft;
        int firstShapeX;
        int firstDotX;
    };
    for (const Look &look : {Look{true, 8, 12}, Look{false, 15, 15}}) {
        SCOPED_TRACE(look.arrowAtLeft ? "arrow at the left" : "other look");
        auto *text = make<CTextSelectWidget>(look.arrowAtLeft);
        const auto labels = text->findChildren<ClickableLabel *>();
        ASSERT_EQ(labels.size(), 3);
        const QSize labelSize = QPixmap(Icons + QStringLiteral("text_small_size.png")).size();
        // Stops the test if the picture did not load; otherwise the labels would be compared with
        // an empty size.
        ASSERT_FALSE(labelSize.isEmpty());
        const int labelX[] = {15, 55, 95};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(labels[i]->geometry(), QRect(QPoint(labelX[i], 15), labelSize)) << i;
            EXPECT_EQ(labels[i]->minimumSize(), labels[i]->maximumSize()) << i; // fixed
            EXPECT_TRUE(labels[i]->isVisible()) << i;
        }

        auto *shape = make<CShapeSelectWidget>(look.arrowAtLeft);
        const auto shapes = shape->findChildren<CShapeToolButton *>();
        ASSERT_EQ(shapes.size(), 5);
        const int shapeKinds[] = {CShapeToolButton::Line, CShapeToolButton::Ellipse, CShapeToolButton::Rectangle,
                                  CShapeToolButton::Arrow, CShapeToolButton::DashedLine};
        for (int i = 0; i < 5; ++i) {
            // The buttons join without gaps: from x = 8 they start at 8, 33, 58, 83 and 108.
            EXPECT_EQ(shapes[i]->geometry(), QRect(look.firstShapeX + 25 * i, 25, 25, 25)) << i;
            EXPECT_EQ(shapes[i]->shape(), shapeKinds[i]) << i;
        }

        auto *pen = make<CPenSelectWidget>(look.arrowAtLeft);
        const auto dots = pen->findChildren<CPenToolButton *>();
        ASSERT_EQ(dots.size(), 4);
        // The dots differ in size but share a centre line at y = 29: 25 + 4, 23 + 6, 19 + 10 and
        // 14 + 15.
        EXPECT_EQ(dots[0]->geometry(), QRect(look.firstDotX, 25, 8, 8));
        EXPECT_EQ(dots[1]->geometry(), QRect(35, 23, 12, 12));
        EXPECT_EQ(dots[2]->geometry(), QRect(62, 19, 20, 20));
        EXPECT_EQ(dots[3]->geometry(), QRect(97, 14, 30, 30));
    }
}

// The grid has four columns and two rows of 30-pixel cells, so valid offsets run from 0 to 119
// across and 0 to 59 down. The cases take the last pixel inside and the first one outside on each
// side.
TEST_F(ColourPopups, SwatchReleasesOnTheCellEdges)
{
    struct Case
    {
        QPoint offset; // from the grid's top-left corner
        Qt::MouseButton button;
        QColor picked; // invalid: nothing happens
    };
    const QColor red(238, 47, 35), yellow(252, 235, 4), green(0, 176, 80), purple(144, 52, 239), black(0, 0, 0);
    const Case cases[] = {
        {{0, 0}, Qt::LeftButton, red},
        {{29, 29}, Qt::LeftButton, red},
        {{30, 5}, Qt::LeftButton, yellow}, // exactly on the second cell's left edge
        {{119, 5}, Qt::LeftButton, green},
        {{0, 30}, Qt::LeftButton, purple},
        {{119, 59}, Qt::LeftButton, black},
        {{120, 5}, Qt::LeftButton, QColor()}, // just right of the grid
        {{-1, 5}, Qt::LeftButton, QColor()},
        {{5, -1}, Qt::LeftButton, QColor()},
        {{5, 60}, Qt::LeftButton, QColor()},  // just below it
        {{5, 5}, Qt::RightButton, QColor()},  // on red, with the other button
        {{45, 45}, Qt::MiddleButton, QColor()},
    };
    for (bool arrowAtLeft : {true, false}) {
        // The grid starts at x = 10 with the arrow at the left and at 15 in the other look; its
        // top is at 55 in both.
        const int left = arrowAtLeft ? 10 : 15;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (arrowAtLeft ? "arrow at the left" : "other look") << " offset "
                                            << c.offset.x() << "," << c.offset.y() << " button " << c.button);
            // A new pop-up for each case, since a colour or flag left by an earlier click would
            // hide a click that did nothing.
            auto *popup = make<CBaseColorSelectWidget>(arrowAtLeft);
            // A colour that no swatch has, so an ignored click can be told from one that chose
            // something. Setting it leaves the flag down, as the last branch expects.
            popup->setColor(QColor(1, 2, 3));
            QSignalSpy sent(popup, &CBaseColorSelectWidget::sig_sendColor);
            widgetprobe::click(popup, QPoint(left, 55) + c.offset, c.button);
            if (c.picked.isValid()) {
                // Asserted, not just expected, because the next line reads the first signal.
                ASSERT_EQ(sent.size(), 1);
                EXPECT_EQ(sent.at(0).at(0).value<QColor>(), c.picked);
                EXPECT_EQ(popup->color(), c.picked);
                EXPECT_TRUE(popup->flag());
            } else {
                EXPECT_EQ(sent.size(), 0);
                EXPECT_EQ(popup->color(), QColor(1, 2, 3));
                EXPECT_FALSE(popup->flag());
            }
            EXPECT_TRUE(popup->isVisible()); // the pop-up stays open
            delete popup;
        }
    }
}

// Compares shots taken before and after setting a colour. One pop-up serves all cases of a look,
// so each case also shows that the mark of the colour before it is gone.
TEST_F(ColourPopups, MarksOnlyForTheSwatchColours)
{
    struct Case
    {
        QColor color;
        int cell; // -1: no mark anywhere
        bool outlines;
    };
    // (238, 47, 36) is one step of blue away from the red swatch and gets no mark: the match has
    // to be exact.
    const Case cases[] = {
        {QColor(238, 47, 35), 0, false},  {QColor(252, 235, 4), 1, true},  {QColor(23, 55, 94), 2, true},
        {QColor(0, 176, 80), 3, false},   {QColor(144, 52, 239), 4, false}, {QColor(228, 108, 10), 5, true},
        {QColor(230, 230, 230), 6, true}, {QColor(0, 0, 0), 7, false},      {QColor(1, 2, 3), -1, false},
        {QColor(238, 47, 36), -1, false}, {QColor(255, 255, 255), -1, false},
    };
    for (bool arrowAtLeft : {true, false}) {
        const int left = arrowAtLeft ? 10 : 15;
        auto *popup = make<CBaseColorSelectWidget>(arrowAtLeft);
        // Taken before any colour is set, so it shows the pop-up without a mark.
        const QImage plain = widgetprobe::shot(popup);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (arrowAtLeft ? "arrow at the left " : "other look ")
                                            << c.color.name().toStdString());
            popup->setColor(c.color);
            const QImage marked = widgetprobe::shot(popup);
            // Only the colour's own cell changes; outside the grid nothing does.
            for (int cell = 0; cell < 8; ++cell) {
                // Cells are numbered row by row. Cell 6 is column 2 of row 1, so with the grid at
                // x = 10 it starts at (70, 85).
                const QRect r(left + 30 * (cell % 4), 55 + 30 * (cell / 4), 30, 30);
                // Checks both directions: the marked cell must differ from the plain shot and the
                // other cells must not.
                EXPECT_EQ(marked.copy(r) != plain.copy(r), cell == c.cell) << "cell " << cell;
            }
            EXPECT_EQ(marked.copy(0, 0, 146, 55), plain.copy(0, 0, 146, 55));
            // The grid ends at 55 + 2 * 30 = 115, which leaves 12 of the pop-up's 127 rows below
            // it.
            EXPECT_EQ(marked.copy(0, 115, 146, 12), plain.copy(0, 115, 146, 12));
            if (c.cell < 0)
                continue;
            const QPoint at(left + 30 * (c.cell % 4), 55 + 30 * (c.cell / 4));
            if (c.outlines) {
                // Two outlines: (1, 205, 240) on the cell's edge, white just inside it.
                for (const QPoint &edge : {QPoint(0, 15), QPoint(15, 0), QPoint(29, 15), QPoint(15, 29)})
                    EXPECT_EQ(marked.pixelColor(at + edge), QColor(1, 205, 240)) << edge.x() << "," << edge.y();
                for (const QPoint &inner : {QPoint(1, 15), QPoint(15, 1), QPoint(28, 15), QPoint(15, 28)})
                    EXPECT_EQ(marked.pixelColor(at + inner), QColor(255, 255, 255)) << inner.x() << "," << inner.y();
            } else {
                // The mark picture, drawn over the whole cell.
                const QString names[] = {QStringLiteral("redselected.png"), {}, {}, QStringLiteral("greenselected.png"),
                                         QStringLiteral("purpleselected.png"), {}, {}, QStringLiteral("grayselected.png")};
                // Builds the expected cell by drawing the mark over the unmarked one, so
                // transparent parts of the picture show the swatch beneath.
                QImage expected = plain.copy(QRect(at, QSize(30, 30)));
                {
                    // The inner block ends the painter before the image is compared; an image
                    // should not be read while a painter is still active on it.
                    QPainter painter(&expected);
                    painter.drawImage(QRect(0, 0, 30, 30), picture(names[c.cell]));
                }
                const QImage cellImage = marked.copy(QRect(at, QSize(30, 30)));
                // Counting first gives one failure with a number, where a check per pixel could
                // give up to 900.
                int differing = 0;
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 30; ++x)
                        differing += !near(cellImage.pixelColor(x, y), expected.pixelColor(x, y), 2);
                EXPECT_EQ(differing, 0);
            }
        }
        delete popup;
    }
}

// Follows one click through its effects: the signal, the stored level, the flag, the three
// pictures and the record in the report log.
TEST_F(ColourPopups, TextSizeButtons)
{
    struct Case
    {
        int button;
        int level;
        const char *function;
        const char *action;
    };
    // The small size comes last because it is selected at the start; by then another label is
    // chosen, so its click has to change something.
    const Case cases[] = {
        {1, 2, "CTextSelectWidget::slot_middleSizeBtnClicked", "CTextSelectWidget::m_pMiddleSizeBtn BtnClicked "},
        {2, 3, "CTextSelectWidget::slot_bigSizeBtnClicked", "CTextSelectWidget::m_pBigSizeBtn BtnClicked "},
        {0, 1, "CTextSelectWidget::slot_smallSizeBtnClicked", "CTextSelectWidget::m_pSmallSizeBtn BtnClicked "},
    };
    const QString plain[] = {QStringLiteral("text_small_size.png"), QStringLiteral("text_middle_size.png"),
                             QStringLiteral("text_big_size.png")};
    auto *text = make<CTextSelectWidget>(true);
    const auto labels = text->findChildren<ClickableLabel *>();
    ASSERT_EQ(labels.size(), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.function);
        // Lowers the flag left by the previous case, so that the check below can be met by this
        // click alone.
        text->clearFlag();
        QSignalSpy levels(text, &CTextSelectWidget::sig_sendTextSizeLevel);
        // Taken before the click, so the search further down does not find records of earlier
        // clicks.
        const qint64 mark = reportlog::mark();
        widgetprobe::click(labels[c.button], labels[c.button]->rect().center());
        ASSERT_EQ(levels.size(), 1);
        EXPECT_EQ(levels.at(0).at(0).toInt(), c.level);
        EXPECT_EQ(text->level(), c.level);
        EXPECT_TRUE(text->flag());
        for (int i = 0; i < 3; ++i) {
            // Works on a copy of the name: text_big_size.png becomes text_big_size_selected.png,
            // and the entry in plain stays as it was.
            const QString name = i == c.button ? QString(plain[i]).replace(QStringLiteral(".png"), QStringLiteral("_selected.png"))
                                               : plain[i];
            // Every look of the chosen label is its selected picture, also under the pointer.
            EXPECT_EQ(labelImage(labels[i]), picture(name)) << i;
        }
        const QList<QJsonObject> records = reportlog::withFunction(reportlog::since(mark, QStringLiteral("ACTION")),
                                                                   QLatin1String(c.function));
        // Exactly one record: a click reported twice fails as well as one not reported.
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].value(QStringLiteral("content")).toObject().value(QStringLiteral("actionname")).toString(),
                  QLatin1String(c.action));
    }
}

// A level outside 1 to 3 is kept and sent unchanged, while the middle label is shown as chosen. So
// level() can return a number that no label stands for, and its callers cannot count on the range.
TEST_F(ColourPopups, SetLevelOutOfRange)
{
    struct Case
    {
        int level;
        int chosenLabel;
    };
    // Levels 1 to 3 choose the label at level minus 1; 7, 0 and -3 all fall back to label 1.
    const Case cases[] = {{7, 1}, {0, 1}, {-3, 1}, {3, 2}, {2, 1}, {1, 0}};
    const QString stems[] = {QStringLiteral("text_small_size"), QStringLiteral("text_middle_size"),
                             QStringLiteral("text_big_size")};
    auto *text = make<CTextSelectWidget>(false);
    const auto labels = text->findChildren<ClickableLabel *>();
    for (const Case &c : cases) {
        // A new spy for each level, so the count of one belongs to this call.
        QSignalSpy levels(text, &CTextSelectWidget::sig_sendTextSizeLevel);
        text->setLevel(c.level);
        ASSERT_EQ(levels.size(), 1) << c.level;
        EXPECT_EQ(levels.at(0).at(0).toInt(), c.level); // stored and sent as given
        EXPECT_EQ(text->level(), c.level);
        EXPECT_FALSE(text->flag()) << c.level; // not a choice of the user
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(labelImage(labels[i]),
                      picture(stems[i] + (i == c.chosenLabel ? QStringLiteral("_selected.png") : QStringLiteral(".png"))))
                << c.level << " label " << i;
    }
}

TEST_F(ColourPopups, ShapeChoices)
{
    // The number each button sends, in button order. It is neither the index nor ascending: the
    // second button sends 7 and the third 6.
    const int kinds[] = {4, 7, 6, 8, 11};
    auto *shape = make<CShapeSelectWidget>(true);
    const auto buttons = shape->findChildren<CShapeToolButton *>();
    ASSERT_EQ(buttons.size(), 5);
    // Begins away from the preselected first button and ends on it, so each click changes the
    // selection and the shape is 4 when clearSelect is checked.
    for (int chosen : {3, 1, 4, 2, 0}) {
        shape->clearFlag();
        QSignalSpy sent(shape, &CShapeSelectWidget::sig_sendShapeSelect);
        // The middle of a button of 25 x 25.
        widgetprobe::click(buttons[chosen], QPoint(12, 12));
        ASSERT_EQ(sent.size(), 1) << chosen;
        EXPECT_EQ(sent.at(0).at(0).toInt(), kinds[chosen]);
        EXPECT_EQ(shape->shape(), kinds[chosen]);
        EXPECT_TRUE(shape->flag());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(buttons[i]->isSelected(), i == chosen) << chosen << " button " << i;
    }
    // Unselecting leaves the shape as it was.
    shape->clearSelect();
    for (CShapeToolButton *button : buttons)
        EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(shape->shape(), 4);
}

TEST_F(ColourPopups, PenSizeChoices)
{
    auto *pen = make<CPenSelectWidget>(false);
    const auto dots = pen->findChildren<CPenToolButton *>();
    ASSERT_EQ(dots.size(), 4);
    // The second dot is selected at the start, so it is clicked last, after another one has taken
    // its place.
    for (int chosen : {3, 0, 2, 1}) {
        pen->clearFlag();
        QSignalSpy sent(pen, &CPenSelectWidget::sig_sendPenSize);
        // The dots have different sizes, from 8 to 30 pixels, so the point is worked out for each.
        widgetprobe::click(dots[chosen], dots[chosen]->rect().center());
        ASSERT_EQ(sent.size(), 1) << chosen;
        // The four dots send levels 2 to 5.
        EXPECT_EQ(sent.at(0).at(0).toInt(), chosen + 2);
        EXPECT_EQ(pen->penLevel(), chosen + 2);
        EXPECT_TRUE(pen->flag());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dots[i]->isSelected(), i == chosen) << chosen << " dot " << i;
    }
}

TEST_F(ColourPopups, ButtonsTakeThePopupsColour)
{
    const QColor green(0, 176, 80), orange(228, 108, 10), own(10, 20, 30);
    auto *shape = make<CShapeSelectWidget>(true);
    auto *pen = make<CPenSelectWidget>(true);
    // make puts both pop-ups at (20, 20), where the later one would cover the other. The first
    // reaches to x = 166, so 200 clears it.
    pen->move(200, 20);
    QVector<QWidget *> shapeButtons, penButtons;
    for (CShapeToolButton *b : shape->findChildren<CShapeToolButton *>())
        shapeButtons.append(b);
    for (CPenToolButton *b : pen->findChildren<CPenToolButton *>())
        penButtons.append(b);
    // Reads the colours of either kind of button. Whatever is not a shape button is taken to be a
    // pen button, so the lists must hold nothing else.
    auto colours = [](const QVector<QWidget *> &buttons) {
        QVector<QColor> out;
        for (QWidget *b : buttons) {
            if (auto *s = qobject_cast<CShapeToolButton *>(b))
                out.append(s->color());
            else
                out.append(static_cast<CPenToolButton *>(b)->color());
        }
        return out;
    };

    // A swatch click colours the buttons.
    widgetprobe::click(shape, QPoint(10 + 95, 55 + 5)); // green
    // Offset (35, 35) is column 1 of row 1, the orange cell.
    widgetprobe::click(pen, QPoint(10 + 35, 55 + 35));  // orange
    // Comparing whole vectors checks the number of buttons along with their colours.
    EXPECT_EQ(colours(shapeButtons), QVector<QColor>(5, green));
    EXPECT_EQ(colours(penButtons), QVector<QColor>(4, orange));

    // So does setting a colour, also through the common base, also one without a swatch.
    CBaseColorSelectWidget *base = shape;
    base->setColor(own);
    pen->setColor(own);
    EXPECT_EQ(colours(shapeButtons), QVector<QColor>(5, own));
    EXPECT_EQ(colours(penButtons), QVector<QColor>(4, own));
    EXPECT_EQ(shape->color(), own);
}

TEST_F(ColourPopups, FlagAndChoicesPersistWhileHidden)
{
    auto *text = make<CTextSelectWidget>(true);
    const auto labels = text->findChildren<ClickableLabel *>();
    widgetprobe::click(labels[2], labels[2]->rect().center());
    // Offset (65, 5) falls in column 2 of row 0, whose colour is checked below as (23, 55, 94).
    widgetprobe::click(text, QPoint(10 + 65, 55 + 5)); // dark blue
    ASSERT_TRUE(text->flag());

    // Hiding and showing must not reset anything; the flag goes down when clearFlag is called.
    text->hide();
    text->show();
    EXPECT_EQ(text->level(), 3);
    EXPECT_EQ(text->color(), QColor(23, 55, 94));
    EXPECT_TRUE(text->flag());
    text->clearFlag();
    EXPECT_FALSE(text->flag());
    // Setting a colour is not a choice of the user.
    text->setColor(QColor(238, 47, 35));
    EXPECT_FALSE(text->flag());
}

// Entering must send sig_focusIn once and leaving sig_focusOut once, tried for three kinds of
// pop-up and with both looks among them.
TEST_F(ColourPopups, FocusInAndOut)
{
    std::unique_ptr<CBaseColorSelectWidget> popups[] = {
        std::make_unique<CTextSelectWidget>(&window, true),
        std::make_unique<CShapeSelectWidget>(&window, false),
        std::make_unique<CPenSelectWidget>(&window, true),
    };
    for (const auto &popup : popups) {
        popup->move(100, 80);
        popup->show();
        // Puts the pointer on the window's ground, outside the pop-up at (100, 80), so that the
        // next hover is a real entry. The spies are made afterwards and do not count what this
        // move causes.
        widgetprobe::hover(&window, QPoint(5, 5));
        QSignalSpy in(popup.get(), &CBaseColorSelectWidget::sig_focusIn);
        QSignalSpy out(popup.get(), &CBaseColorSelectWidget::sig_focusOut);
        // The swatches end at y = 115 and the pop-up at 127, so y = 120 touches no cell.
        widgetprobe::hover(popup.get(), QPoint(70, 120)); // on the ground below the swatches
        // The size is tested first because wait() looks for a further signal and would time out if
        // the one expected had already come.
        EXPECT_TRUE(in.size() == 1 || in.wait(5000));
        EXPECT_EQ(out.size(), 0);
        widgetprobe::hover(&window, QPoint(5, 5));
        EXPECT_TRUE(out.size() == 1 || out.wait(5000));
        EXPECT_EQ(in.size(), 1);
        // The next pop-up is shown at the same place, so this one has to be out of its way.
        popup->hide();
    }
}
