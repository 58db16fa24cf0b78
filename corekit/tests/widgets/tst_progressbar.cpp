// The image progress bar and the line delegate, probed by their pixels.
#include <corekit/kxlinedelegate.h>
#include <corekit/progressbar.h>

#include "widgetsupport.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using widgetsupport::CountingPixmap;

namespace {

// Both tile colours differ from Back in full channels, so filledTo() can take any pixel unequal to
// Back as filled, without a tolerance.
const QColor Back(0, 0, 255), Left(255, 0, 0), Right(0, 255, 0);

// A 10 x 10 tile, red on its left half and green on its right half, to see where tiling starts.
QPixmap *tile()
{
    // The caller passes this pointer straight to a ProgressBar, which deletes it; nothing here may
    // keep or delete it.
    auto *pixmap = new QPixmap(10, 10);
    pixmap->fill(Left);
    QPainter painter(pixmap);
    painter.fillRect(5, 0, 5, 10, Right);
    return pixmap;
}

// The last filled column of the bar's picture, -1 when nothing is filled.
int filledTo(ProgressBar &bar)
{
    // grab() paints the widget through paintEvent() even while it is hidden, so each call also
    // adds to the count of a CountingBar.
    const QImage image = bar.grab().toImage();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // Only row 5 is read, so the bar must be at least 6 pixels high. Later hits overwrite
        // earlier ones, which leaves the rightmost.
        if (image.pixelColor(x, 5) != Back)
            last = x;
    }
    return last;
}

} // namespace

TEST(ProgressBar, FilledWidthFollowsCurrentOverTotal)
{
    ProgressBar bar(new QPixmap(widgetsupport::solid(100, 12, Back)), tile(), nullptr);
    EXPECT_EQ(bar.size(), QSize(100, 12));
    EXPECT_EQ(bar.minimumSize(), bar.maximumSize());

    struct Case
    {
        int current;
        int total;
        // Zero-based column: 37 of 100 on a bar 100 wide fills columns 0 to 36.
        int lastFilled;
    };
    const Case cases[] = {
        {0, 100, -1}, {37, 100, 36}, {100, 100, 99}, {250, 100, 99}, {1, 3, 32}, // 33.3 truncated
        {5, 0, -1},                                                               // no total: empty
        {-5, 100, -1},
    };
    // One bar runs through all the cases in order, so the fill must also shrink: 5/0 follows 1/3
    // and has to clear the 33 columns drawn before.
    for (const Case &c : cases) {
        bar.setProgress(c.current, c.total);
        EXPECT_EQ(filledTo(bar), c.lastFilled) << c.current << "/" << c.total;
    }

    // Tiled from the bar's left edge.
    bar.setProgress(100, 100);
    const QImage full = bar.grab().toImage();
    EXPECT_EQ(full.pixelColor(0, 5), Left);
    EXPECT_EQ(full.pixelColor(5, 5), Right);
    EXPECT_EQ(full.pixelColor(10, 5), Left);
    // Column 95 is the sixth of its tile, hence the green half. Row 11 lies below the first
    // 10-pixel tile, so this also proves that tiling repeats downwards.
    EXPECT_EQ(full.pixelColor(95, 11), Right);
}

namespace {

class CountingBar : public ProgressBar
{
public:
    using ProgressBar::ProgressBar;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        ProgressBar::paintEvent(event);
    }
};

} // namespace

TEST(ProgressBar, WhenEachSetterRepaints)
{
    CountingBar bar(new QPixmap(widgetsupport::solid(100, 12, Back)), tile(), nullptr);
    bar.setProgress(50, 100);
    bar.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar.paints > 0; }));
    // Showing a window can queue more than one paint. Draining them here keeps late ones from
    // being counted against the setters below.
    QCoreApplication::processEvents();
    const int shown = bar.paints;

    bar.setTotalProgress(200); // no repaint of its own
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.paints, shown);
    // 50 of 200 on 100 pixels is 25 columns, 0 to 24. The grab forces the paint that the setter
    // did not ask for.
    EXPECT_EQ(filledTo(bar), 24); // the next paint shows the new total

    // Read again, because the grab inside filledTo() has just run paintEvent() once more.
    int before = bar.paints;
    bar.setCurrentProgress(200); // at once
    // No events were processed since the setter, so the extra paint must have happened inside the
    // call itself.
    EXPECT_EQ(bar.paints, before + 1);

    before = bar.paints;
    bar.setProgress(10, 100); // later
    // Unchanged until the event loop runs: this setter only schedules its paint, which the wait
    // below lets through.
    EXPECT_EQ(bar.paints, before);
    EXPECT_TRUE(testsupport::waitUntil([&] { return bar.paints > before; }));
    EXPECT_EQ(filledTo(bar), 9);
}

TEST(ProgressBar, ScaleGivesExactlyTheSize)
{
    ProgressBar bar(new QPixmap(widgetsupport::solid(100, 12, Back)), tile(), nullptr);
    bar.scale(37, 50);
    EXPECT_EQ(bar.size(), QSize(37, 50));
    // A complete bar fills the scaled width of 37, so the last column is 36.
    bar.setProgress(1, 1);
    EXPECT_EQ(filledTo(bar), 36);

    // Images that do not load still scale to the size.
    ProgressBar missing(QStringLiteral(":/res/no/bar.png"), QStringLiteral(":/res/no/fill.png"), nullptr);
    EXPECT_EQ(missing.size(), QSize(0, 0));
    missing.scale(80, 8);
    EXPECT_EQ(missing.size(), QSize(80, 8));
}

TEST(ProgressBar, OwnsItsPixmaps)
{
    // The counter is static and shared by the whole test program, so only differences from this
    // value mean anything.
    const int before = CountingPixmap::alive;
    {
        ProgressBar bar(new CountingPixmap(Back, 20), new CountingPixmap(Left, 5), nullptr);
        bar.scale(30, 30);
        // A plain QPixmap put in the place of either object would make the count drop.
        EXPECT_EQ(CountingPixmap::alive, before + 2); // scaled in place, still the same objects
    }
    EXPECT_EQ(CountingPixmap::alive, before);
}

TEST(LineDelegate, SeparatorAlongEachCellsBottomAndThirtyPixelsBeyond)
{
    QStandardItemModel model(3, 2);
    QTableView view;
    view.setModel(&model);
    // The view's own grid lines would run along the same cell edges and hide what the delegate
    // draws.
    view.setShowGrid(false);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setColumnWidth(0, 80);
    view.setColumnWidth(1, 60);
    for (int row = 0; row < 3; ++row)
        view.setRowHeight(row, 30);
    view.resize(300, 200);
    view.setFocusPolicy(Qt::NoFocus);
    KXLineDelegate delegate(&view);
    view.setItemDelegate(&delegate);
    // The view given to the constructor does not become the parent, and setItemDelegate() takes no
    // ownership, so the stack alone destroys the delegate.
    EXPECT_EQ(delegate.parent(), nullptr);

    view.show();
    const QImage image = view.viewport()->grab().toImage();
    const QColor line(243, 243, 243);
    // Right of the 140 pixels of columns and their 30-pixel overhang, and below the 90 pixels of
    // rows: nothing but background.
    const QColor background = image.pixelColor(250, 150);
    ASSERT_NE(background, line);
    for (int row = 0; row < 3; ++row) {
        // The bottom pixel row of each 30-pixel cell: 29, 59 and 89.
        const int y = row * 30 + 29;
        EXPECT_EQ(image.pixelColor(0, y), line) << row;
        EXPECT_EQ(image.pixelColor(139, y), line) << row;
        EXPECT_EQ(image.pixelColor(139 + 30, y), line) << row; // 30 beyond the last cell's right edge
        // Column 170 is the first one past the line, so its length is checked to the pixel.
        EXPECT_EQ(image.pixelColor(139 + 31, y), background) << row;
        EXPECT_EQ(image.pixelColor(50, y - 1), background) << row;
    }
}
