// The courseware list with the pictures of the classroom service over verified TLS (one service for
// the process, started before its first download, writes its CA into the process's "ca" folder):
// the PPTs' and the interactive courseware's first pages from its courseware host, the video covers
// from its HTTPS side; and the list's picture for the gallery.
#include "cmediaclickable.h"
#include "selectviewsupport.h"

#include <testsupport/classroomservice.h>
#include <testsupport/gallery.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QJsonArray>
#include <QJsonObject>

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
                                            QStringLiteral("--serve-courseware"), QStringLiteral("--serve-media-pictures")}))
            << error.toStdString();
    }
    return *started;
}

// The room's courseware and media as the courseware feature makes them of the service's answers:
// the PPTs under the room's courseware root, the interactive courseware under its reactive host,
// the covers under the thumbnail base.
struct RoomMedia
{
    QString pptRoot;
    QMap<QString, ppt> ppts;
    QMap<QString, coursewareInfo> coursewares;
    QMap<QString, video> videos;
    QMap<QString, audio> audios;
};

RoomMedia roomMedia()
{
    const QJsonObject room = service().call(QStringLiteral("room")).value(QStringLiteral("room")).toObject();
    RoomMedia media;
    media.pptRoot = room.value(QStringLiteral("ppt_base_url")).toString();
    for (const QJsonValue &value : room.value(QStringLiteral("ppts")).toArray()) {
        const QJsonObject p = value.toObject();
        media.ppts.insert(p.value("ppt_id").toString(),
                          pptOf(p.value("ppt_id").toString(), p.value("ppt_name").toString(), 1, 0, p.value("page_num").toInt()));
    }
    const QString reactiveHost = room.value(QStringLiteral("reactive_host")).toString();
    for (const QJsonValue &value : room.value(QStringLiteral("courseware_config")).toArray()) {
        const QJsonObject c = value.toObject();
        media.coursewares.insert(c.value("courseware_id").toString(),
                                 coursewareOf(c.value("courseware_id").toString(), c.value("courseware_name").toString(),
                                              reactiveHost + c.value("base_url").toString(),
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

TEST(PptSelectViewService, TilePicturesFromTheService)
{
    const RoomMedia media = roomMedia();
    ASSERT_FALSE(media.coursewares.isEmpty());
    ASSERT_FALSE(media.videos.isEmpty());
    ASSERT_TRUE(media.videos.first().img_relative_path.startsWith(service().httpsUrl()));

    widgetprobe::Window window(QSize(400, 1000));
    CPptSelectView *view = makeView(&window, 920);
    view->setCoursewareRoot(media.pptRoot);
    view->setPptList(false, media.ppts);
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
                                                  service().httpsUrl(QStringLiteral("/nowhere/cw-none/")))}});
    ASSERT_TRUE(testsupport::waitUntil([view] { return tile(view, "0pptcw-none")->thumbnail() != nullptr; }, 20000));
    EXPECT_TRUE(tile(view, "0pptcw-none")->thumbnail()->isNull());
}

TEST(PptSelectViewGallery, TheListWithEveryKindOfTile)
{
    const RoomMedia media = roomMedia();
    gallery::Translation translation(QStringLiteral("tavora_en_US"));
    widgetprobe::Window window(QSize(400, 1000), gallery::Backdrop);
    CPptSelectView *view = makeView(&window, 920);
    view->setCoursewareRoot(media.pptRoot);
    ASSERT_FALSE(media.ppts.isEmpty());
    view->setCurrentCoursewareId(media.ppts.firstKey());
    view->setPptList(false, media.ppts);
    view->setCoursewareList(false, media.coursewares);
    view->setMediaList(media.audios, media.videos);
    ASSERT_TRUE(testsupport::waitUntil([view] { return picturesArrived(view); }, 20000));
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_FALSE(gallery::save(QStringLiteral("courseware-list"), view->grab()).isEmpty());
}

} // namespace
