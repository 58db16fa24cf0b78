// A six-seat tile showing a simulated student's video through the RTC partner, as the six-seat
// mediator feeds it: video switched on and the frame delivered on the engine's frame thread.
#include "ovsixvideoview.h"

#include "avideowidget.h"
#include "tiletestsupport.h"
#include "videofixture.h"
#include "videopartneragora.h"
#include "videopictures.h"

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLabel>
#include <QMutex>
#include <QMutexLocker>

#include <gtest/gtest.h>

using namespace videotest;

namespace {

class TileInRoom : public RoomTest
{
};

QColor centre(const QImage &picture)
{
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace

TEST_F(TileInRoom, AStudentsVideoAfterVideoOn)
{
    const QString channel = enterAs(QStringLiteral("1002"));
    widgetprobe::Window window(QSize(400, 300));
    auto *tile = new OVSixVideoView(QSize(320, 180), 1, QStringLiteral("Lin"), QStringLiteral("2001"), QStringLiteral("1"),
                                    0, &window, 2001);
    tile->setLocalUserType(3);
    tile->move(40, 40);
    tile->show();
    auto *noVideo = tiletest::part<QLabel>(tile, "noVideoLabel");

    // Before any frame: the no-video picture (the silhouette's head at the centre).
    EXPECT_TRUE(noVideo->isVisible());
    EXPECT_TRUE(nearColour(centre(widgetprobe::shot(tile)), QColor(0x8a, 0xa0, 0xae), 24));

    // The mediator's road: its own mutex, under which it also deletes tiles.
    QMutex views;
    VideoPartnerAgora partner;
    partner.init();
    QObject::connect(&partner, &VideoPartnerBase::videoFrame, tile, [&](const KXVideoFrame &frame, const QString &uid) {
        QMutexLocker lock(&views);
        if (uid != QString::number(tile->uid()))
            return;
        tile->setVideoOn(true);
        if (AVideoWidget *widget = tile->videoWidget())
            widget->deliverFrame(frame, 0, false);
    }, Qt::DirectConnection);
    ASSERT_TRUE(partner.join());
    addStudent(channel, 2001, QStringLiteral("#00ff00"), QStringLiteral("silence"));

    QImage picture;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        picture = widgetprobe::shot(tile);
        return !noVideo->isVisible() && nearColour(centre(picture), Qt::green, 40);
    }, 20000)) << centre(picture).name().toStdString();
    gallery::save(QStringLiteral("video-tile-student-in-room"), QPixmap::fromImage(picture));
    partner.release();
    QMutexLocker lock(&views);
    delete tile;
}
