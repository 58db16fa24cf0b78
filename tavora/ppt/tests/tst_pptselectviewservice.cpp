// The courseware list with the pictures of the classroom service: the interactive courseware's
// first page and the video covers over verified TLS (one service for the process, started before
// its first download, writes its CA into the process's "ca" folder), and the list's picture for
// the gallery (the PPTs' first pages from a local server: the service draws no PPT pages).
#include "cmediaclickable.h"
#include "selectviewsupport.h"

#include <testsupport/classroomservice.h>
#include <testsupport/gallery.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace selectview;

namespace {

std::unique_ptr<ClassroomService> started;

// Stopped while the application still runs.
class StopService : public ::testing::Environment
{
public:
    void TearDown() override { started.reset(); }
};
::testing::Environment *const g_stopService = ::testing::AddGlobalTestEnvironment(new StopService);

ClassroomService &service()
{
    if (!started) {
        started = std::make_unique<ClassroomService>();
        QString error;
        EXPECT_TRUE(started->start(&error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca"),
                                            QStringLiteral("--serve-media-pictures")}))
            << error.toStdString();
    }
    return *started;
}

// The room's interactive courseware and video as the courseware feature makes them of the
// service's answers: the courseware under the room's host, the cover of the thumbnail base.
struct RoomMedia
{
    QMap<QString, coursewareInfo> coursewares;
    QMap<QString, video> videos;
    QMap<QString, audio> audios;
};

RoomMedia roomMedia()
{
    const QJsonObject room = service().call(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    RoomMedia media;
    for (const QJsonValue &value : room.value(QStringLiteral("courseware_config")).toArray()) {
        const QJsonObject c = value.toObject();
        media.coursewares.insert(c.value("courseware_id").toString(),
                                 coursewareOf(c.value("courseware_id").toString(), c.value("courseware_name").toString(),
                                              service().httpsUrl(c.value("base_url").toString()),
                                              c.value("page_count").toInt()));
    }
    const QString thumbnails = room.value(QStringLiteral("thumbnail_base_url")).toString();
    const QString play = room.value(QStringLiteral("play_base_url")).toString();
    for (const QJsonValue &value : room.value(QStringLiteral("videos")).toArray()) {
        const QJsonObject v = value.toObject();
        media.videos.insert(v.value("video_id").toString(),
                            videoOf(v.value("video_id").toString(), v.value("video_name").toString(),
                                    play + v.value("video_src_high").toString(),
                                    thumbnails + v.value("img_relative_path").toString() + QStringLiteral("_1.jpg")));
    }
    for (const QJsonValue &value : room.value(QStringLiteral("audios")).toArray()) {
        const QJsonObject a = value.toObject();
        media.audios.insert(a.value("audio_id").toString(),
                            audioOf(a.value("audio_id").toString(), a.value("audio_name").toString(),
                                    play + a.value("audio_src").toString()));
    }
    return media;
}

bool picturesArrived(CPptSelectView *view)
{
    for (const QString &key : view->itemKeys()) {
        if (!key.startsWith(QLatin1String("2aud")) && !tile(view, key)->thumbnail())
            return false;
    }
    return true;
}

// A PPT's first page as the converter renders it: a title and a few shapes on a white slide.
QByteArray slide(const QString &title, const QColor &accent)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient band(0, 0, 640, 0);
        band.setColorAt(0, accent);
        band.setColorAt(1, accent.lighter(150));
        p.fillRect(0, 0, 640, 150, band);
        QFont font = p.font();
        font.setPixelSize(54);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(40, 40, 600, 80), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setPen(Qt::NoPen);
        p.setBrush(accent.lighter(170));
        p.drawEllipse(QRect(420, 220, 170, 170));
        p.setBrush(QColor(0xcf, 0xd8, 0xdc));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRect(50, 210 + i * 50, 300 - (i % 2) * 80, 24), 12, 12);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    return bytes;
}

TEST(PptSelectViewService, TilePicturesFromTheService)
{
    const RoomMedia media = roomMedia();
    ASSERT_FALSE(media.coursewares.isEmpty());
    ASSERT_FALSE(media.videos.isEmpty());
    ASSERT_TRUE(media.videos.first().img_relative_path.startsWith(service().httpsUrl()));

    widgetprobe::Window window(QSize(400, 900));
    CPptSelectView *view = makeView(&window, 800);
    view->setCoursewareList(false, media.coursewares);
    view->setMediaList(media.audios, media.videos);
    ASSERT_TRUE(testsupport::waitUntil([view] { return picturesArrived(view); }, 20000));
    for (const QString &key : view->itemKeys()) {
        if (key.startsWith(QLatin1String("2aud")))
            continue;
        const QPixmap *thumbnail = tile(view, key)->thumbnail();
        EXPECT_FALSE(thumbnail->isNull()) << qPrintable(key) << " decoded";
        EXPECT_EQ(thumbnail->size(), QSize(120, 90)) << qPrintable(key);
    }

    // A courseware the service does not have: its picture is a 404, the tile shows its name.
    view->setCoursewareList(false, {{QStringLiteral("cw-none"),
                                     coursewareOf(QStringLiteral("cw-none"), QStringLiteral("unknown"),
                                                  service().httpsUrl(QStringLiteral("/reactive/cw-none/")))}});
    ASSERT_TRUE(testsupport::waitUntil([view] { return tile(view, "0pptcw-none")->thumbnail() != nullptr; }, 20000));
    EXPECT_TRUE(tile(view, "0pptcw-none")->thumbnail()->isNull());
}

TEST(PptSelectViewGallery, TheListWithEveryKindOfTile)
{
    const RoomMedia media = roomMedia();
    LocalHttpServer pages;
    ASSERT_TRUE(pages.start());
    pages.route(QStringLiteral("/ppt/ppt-501/image/1.jpg"), {200, slide(QStringLiteral("Forces"), QColor(0x2c, 0x6e, 0xa8))});
    pages.route(QStringLiteral("/ppt/ppt-502/image/1.jpg"), {200, slide(QStringLiteral("Newton"), QColor(0xc2, 0x5b, 0x2e))});

    gallery::Translation translation(QStringLiteral("tavora_en_US"));
    widgetprobe::Window window(QSize(400, 1000), gallery::Backdrop);
    CPptSelectView *view = makeView(&window, 920);
    view->setCoursewareRoot(pages.url(QStringLiteral("/ppt")));
    view->setCurrentCoursewareId(QStringLiteral("ppt-501"));
    view->setPptList(false, ppts({pptOf(QStringLiteral("ppt-501"), QStringLiteral("Forces and motion")),
                                  pptOf(QStringLiteral("ppt-502"), QStringLiteral("Newton's laws of motion, part one"))}));
    view->setCoursewareList(false, media.coursewares);
    view->setMediaList(media.audios, media.videos);
    ASSERT_TRUE(testsupport::waitUntil([view] { return picturesArrived(view); }, 20000));
    testsupport::waitUntil([] { return false; }, 100);
    const QPixmap picture = view->grab();
    EXPECT_FALSE(gallery::save(QStringLiteral("courseware-list"), picture).isEmpty());
}

} // namespace
