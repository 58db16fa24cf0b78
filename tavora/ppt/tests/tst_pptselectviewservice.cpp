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
    const RoomMedia media = roomMedia(service());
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
    const RoomMedia media = roomMedia(service());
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
