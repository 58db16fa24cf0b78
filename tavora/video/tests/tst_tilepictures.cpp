// Pictures of the six-seat tiles for the gallery and docs/: a teacher's own tile and a student's,
// plain and hovered with the tool bar, muted, with the hands-up mark, the grant and a score, on a
// teacher's client and on a student's; each tile shows a painted scene as its video.
#include "ovsixvideoview.h"

#include "avideowidget.h"
#include "kxvideoframe.h"

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLinearGradient>
#include <QPainter>
#include <QVector>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A person in front of a wall, painted, then turned into a BT.601 video-range I420 frame.
KXVideoFrame sceneFrame(const QColor &wall, const QColor &shirt)
{
    // Both sides are even, so the halved colour planes below come out whole: 160 by 90 samples
    // each.
    constexpr int W = 320, H = 180;
    QImage scene(W, H, QImage::Format_RGB32);
    {
        // The painter lives in a block of its own, so it has finished with the image before the
        // pixels are read.
        QPainter p(&scene);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(0, 0, 0, H);
        ground.setColorAt(0, wall.lighter(120));
        ground.setColorAt(1, wall.darker(115));
        p.fillRect(scene.rect(), ground);
        p.setPen(Qt::NoPen);
        p.setBrush(shirt);
        // The shirt reaches down to y 200 in a picture 180 high, so the lower edge cuts it off and
        // its rounded bottom corners are not seen.
        p.drawRoundedRect(QRectF(105, 120, 110, 80), 40, 40);
        p.setBrush(QColor(0xf1, 0xc2, 0x9c));
        p.drawEllipse(QPointF(160, 82), 32, 38);
        p.setBrush(QColor(0x3b, 0x2a, 0x20));
        // Qt counts these angles in sixteenths of a degree: 180 * 16 from angle 0 is the upper
        // half of the ellipse.
        p.drawChord(QRectF(126, 42, 68, 56), 0, 180 * 16);
    }
    std::vector<unsigned char> y(W * H), u(W * H / 4), v(W * H / 4);
    for (int row = 0; row < H; ++row) {
        for (int col = 0; col < W; ++col) {
            const QRgb rgb = scene.pixel(col, row);
            const double r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
            // Black gives 16. White gives 16 + 219.859 * 255 / 256, which the cast cuts to 235, so
            // the result always fits the byte.
            y[row * W + col] = static_cast<unsigned char>(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256);
            // One colour sample stands for each block of two by two pixels, taken from its top
            // left pixel and not averaged. Row 2, column 4 goes to 1 * 160 + 2 = 162.
            if (row % 2 == 0 && col % 2 == 0) {
                const int at = (row / 2) * (W / 2) + col / 2;
                // The three factors add up to zero here and in the next line, so a grey pixel adds
                // no colour to the middle value 128. Pure blue gives 128 + 112 = 240.
                u[at] = static_cast<unsigned char>(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256);
                v[at] = static_cast<unsigned char>(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256);
            }
        }
    }
    // The last three arguments are the row lengths of the packed planes filled above, which have
    // no padding. The planes are then copied in the order Y, U, V.
    KXVideoFrame frame(W, H, W, W / 2, W / 2);
    frame.copyPlane(0, y.data(), y.size());
    frame.copyPlane(1, u.data(), u.size());
    frame.copyPlane(2, v.data(), v.size());
    return frame;
}

// One picture of the sheet. The student flag picks whose tile it is, while localUserType is the
// user type of the client looking at it. As video defaults to true, only the shot without video
// has to name it.
struct Shot
{
    QString caption;
    bool student;
    int localUserType;
    std::function<void(OVSixVideoView *)> prepare;
    bool video = true;
};

} // namespace

TEST(TilePictures, TeachersAndStudentsTiles)
{
    gallery::Translation english(QStringLiteral("tavora_en_US"));
    const auto nothing = [](OVSixVideoView *) {};
    // Locks the hover state on, so the picture does not depend on where the mouse pointer is.
    const auto hovered = [](OVSixVideoView *tile) { tile->setHoverLocked(true); };
    const QList<Shot> shots = {
        {QStringLiteral("teacher's own tile"), false, 3, nothing},
        {QStringLiteral("teacher's own tile, hovered"), false, 3, hovered},
        {QStringLiteral("student's tile, score 12"), true, 3, [](OVSixVideoView *tile) { tile->setScore(12); tile->setVolume(30, 50); }},
        {QStringLiteral("student's tile, hovered"), true, 3, [](OVSixVideoView *tile) { tile->setScore(12); tile->setHoverLocked(true); }},
        {QStringLiteral("student muted: microphone and camera"), true, 3,
         [](OVSixVideoView *tile) { tile->setScore(12); tile->setUserState(true, true, false); tile->setHoverLocked(true); }},
        {QStringLiteral("hands up, authorised, score 35"), true, 3, [](OVSixVideoView *tile) {
             tile->setScore(35);
             tile->setGrantUser(tile->userId());
             tile->updateEmpowerState();
             tile->showHandsUp(false);
         }},
        {QStringLiteral("no video yet"), true, 3, nothing, false},
        {QStringLiteral("on a student's client, muted"), true, 1,
         [](OVSixVideoView *tile) { tile->setScore(7); tile->setMicMuted(true); tile->setHoverLocked(true); }},
    };

    widgetprobe::Window window(QSize(1200, 700));
    gallery::Sheet sheet(QStringLiteral("Six-seat video tiles"), 1120);
    int index = 0;
    for (const Shot &shot : shots) {
        const bool student = shot.student;
        // The window is the parent of each tile and deletes them all at the end of the test, so
        // the tiles are not deleted here.
        auto *tile = student ? new OVSixVideoView(QSize(256, 144), 1, QStringLiteral("Lin Xiaoyu"), QStringLiteral("2001"),
                                                  QStringLiteral("1"), 0, &window, 2001)
                             : new OVSixVideoView(QSize(256, 144), 3, QStringLiteral("Ms Wang"), QStringLiteral("1001"),
                                                  QStringLiteral("0"), 0, &window, 1001);
        tile->setLocalUserType(shot.localUserType);
        tile->setLiveStatus(1);
        // Four tiles to a row: index 5 lands in column 1 of row 1, at (310, 240). The steps of 290
        // and 220 leave room around a video of 256 by 144.
        tile->move(20 + (index % 4) * 290, 20 + (index / 4) * 220);
        tile->show();
        // Runs on a tile already shown and before its video is switched on.
        shot.prepare(tile);
        if (shot.video) {
            // The painted frame goes straight into the video widget, with no room or RTC partner
            // involved.
            tile->setVideoOn(true);
            tile->videoWidget()->deliverFrame(student ? sceneFrame(QColor(0x9c, 0xc9, 0xe0), QColor(0xe8, 0x6a, 0x4c))
                                                      : sceneFrame(QColor(0xd9, 0xcf, 0xb8), QColor(0x2f, 0x6f, 0x8f)),
                                              0, false);
        }
        // Drawn at the next paint of the widget.
        testsupport::waitUntil([] { return false; }, 300);
        const QPixmap picture = QPixmap::fromImage(widgetprobe::shot(tile));
        EXPECT_FALSE(picture.isNull());
        // The file number is the shot's place in the list, counted from 1, so a shot put in the
        // middle renames the pictures after it.
        gallery::save(QStringLiteral("video-tile-%1").arg(index + 1), picture);
        sheet.add(shot.caption, picture);
        ++index;
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-video-tiles"), sheet.finish()).isEmpty());
}
