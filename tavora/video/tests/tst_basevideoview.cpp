// The tile base: its video widget inset by the border (also for tiles too small for one), the
// widget replaced, the no-video picture, the mouse reported by the move flag, and the video
// switched on from the engine's frame thread.
#include "basevideoview.h"

#include "avideowidget.h"
#include "tiletestsupport.h"

#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using tiletest::part;

namespace {

class PlainTile : public BaseVideoView
{
public:
    PlainTile(bool canMove, QSize size, int border, QWidget *parent)
        : BaseVideoView(canMove, false, size, 1, QStringLiteral("Lin"), QStringLiteral("2001"), QStringLiteral("3"),
                        2001, border, parent)
    {
    }
    void updateEmpowerState() override {}
};

class VideoTile : public ::testing::Test
{
protected:
    PlainTile *makeTile(QSize size, int border = 2, bool canMove = true)
    {
        auto *tile = new PlainTile(canMove, size, border, &window);
        tile->move(40, 40);
        tile->show();
        return tile;
    }

    widgetprobe::Window window{QSize(700, 500)};
};

} // namespace

TEST_F(VideoTile, TheWidgetIsInsetByTheBorder)
{
    struct Row
    {
        QSize tile;
        int border;
        QRect widget;
    };
    const Row rows[] = {
        {QSize(240, 135), 2, QRect(2, 2, 236, 131)},
        {QSize(320, 180), 5, QRect(5, 5, 310, 170)},
        // Two borders or less leave the widget nothing in that direction.
        {QSize(4, 40), 2, QRect(2, 2, 0, 36)},
        {QSize(40, 3), 2, QRect(2, 2, 36, 0)},
    };
    for (const Row &row : rows) {
        PlainTile *tile = makeTile(row.tile, row.border);
        AVideoWidget *widget = tile->videoWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), tile);
        EXPECT_EQ(tile->size(), row.tile);
        EXPECT_EQ(widget->geometry(), row.widget) << row.tile.width() << "x" << row.tile.height();
        EXPECT_TRUE(tile->windowFlags().testFlag(Qt::FramelessWindowHint));
        delete tile;
    }

    PlainTile *tile = makeTile(QSize(240, 135));
    auto *noVideo = part<QLabel>(tile, "noVideoLabel");
    ASSERT_NE(noVideo, nullptr);
    EXPECT_TRUE(noVideo->isVisible());
    EXPECT_EQ(noVideo->geometry(), QRect(0, 0, 240, 135));
    EXPECT_EQ(noVideo->pixmap(Qt::ReturnByValue).size(), QSize(240, 135));

    tile->setTileSize(QSize(320, 180));
    EXPECT_EQ(tile->size(), QSize(320, 180));
    EXPECT_EQ(tile->videoWidget()->geometry(), QRect(2, 2, 316, 176));
    EXPECT_EQ(noVideo->geometry(), QRect(0, 0, 320, 180));
    EXPECT_EQ(noVideo->pixmap(Qt::ReturnByValue).size(), QSize(320, 180));

    tile->setVideoOn(true);
    EXPECT_FALSE(noVideo->isVisible());
    tile->setVideoOn(false);
    EXPECT_TRUE(noVideo->isVisible());

    // The layout's geometry moves the tile; its size stays its own.
    tile->setViewGeometry(100, 60, 999, 999);
    EXPECT_EQ(tile->geometry(), QRect(100, 60, 320, 180));
}

TEST_F(VideoTile, ResetReplacesTheWidget)
{
    PlainTile *tile = makeTile(QSize(240, 135));
    tile->setTileSize(QSize(320, 180));
    QPointer<AVideoWidget> old = tile->videoWidget();
    ASSERT_TRUE(tile->resetVideoWidget());
    AVideoWidget *fresh = tile->videoWidget();
    EXPECT_NE(fresh, old.data());
    EXPECT_EQ(fresh->geometry(), QRect(2, 2, 316, 176));
    EXPECT_TRUE(fresh->isVisible());
    // The old one goes at the next turn of the event loop.
    EXPECT_FALSE(old.isNull());
    EXPECT_TRUE(testsupport::waitUntil([&] { return old.isNull(); }, 5000));
    EXPECT_EQ(tile->findChildren<AVideoWidget *>().size(), 1);

    // Without a widget there is nothing to reset, and nothing is made.
    delete fresh;
    EXPECT_FALSE(tile->resetVideoWidget());
    EXPECT_TRUE(tile->findChildren<AVideoWidget *>().isEmpty());
    // Asked for one on the GUI thread, the tile makes it at the last size.
    AVideoWidget *made = tile->videoWidget();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->geometry(), QRect(2, 2, 316, 176));

    // Destruction takes the widget at once.
    QPointer<AVideoWidget> last = made;
    delete tile;
    EXPECT_TRUE(last.isNull());
}

TEST_F(VideoTile, TheMouseIsReportedByTheMoveFlag)
{
    for (bool canMove : {true, false}) {
        PlainTile *tile = makeTile(QSize(240, 135), 2, canMove);
        QList<int> kinds;
        QObject::connect(tile, &BaseVideoView::mouseEvent, tile, [&](MouseEventType type, QMouseEvent *event, QWidget *widget) {
            kinds.append(type);
            EXPECT_NE(event, nullptr);
            EXPECT_EQ(widget, tile);
        });
        tiletest::drag(tile, QPoint(50, 50), QPoint(40, 20));
        if (canMove) {
            EXPECT_EQ(kinds, QList<int>({MousePress, MouseMove, MouseMove, MouseMove, MouseMove, MouseRelease}));
            EXPECT_EQ(tile->pos(), QPoint(80, 60));
        } else {
            EXPECT_TRUE(kinds.isEmpty());
            EXPECT_EQ(tile->pos(), QPoint(40, 40));
        }
        EXPECT_EQ(tile->cursor().shape(), Qt::ArrowCursor);
        delete tile;
    }
}

TEST_F(VideoTile, VideoOnFromTheFrameThread)
{
    PlainTile *tile = makeTile(QSize(240, 135));
    auto *noVideo = part<QLabel>(tile, "noVideoLabel");
    AVideoWidget *widget = tile->videoWidget();

    // As the mediators do on the engine's frame thread: video on for every frame, then the widget.
    AVideoWidget *seen = nullptr;
    std::thread frames([&] {
        for (int i = 0; i < 50; ++i)
            tile->setVideoOn(true);
        seen = tile->videoWidget();
    });
    frames.join();
    EXPECT_EQ(seen, widget);
    // Handed to the GUI thread: nothing changed until it runs there.
    EXPECT_TRUE(noVideo->isVisible());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !noVideo->isVisible(); }, 5000));

    // Off the GUI thread a missing widget is not made.
    delete widget;
    std::thread again([&] {
        tile->setVideoOn(false);
        seen = tile->videoWidget();
    });
    again.join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(tile->findChildren<AVideoWidget *>().isEmpty());
    EXPECT_TRUE(testsupport::waitUntil([&] { return noVideo->isVisible(); }, 5000));
}
