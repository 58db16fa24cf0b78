// The page image worker on its surface's thread, against page files in the test's application
// folder: the load cases with their signals in order, the page of the images, the size of each
// request, and the instruments flag.
#include "surfacetestsupport.h"

#include "imageworker.h"

#include <whiteboard/imagearea.h>
#include <whiteboard/pagecache.h>

#include <testsupport/waituntil.h>

#include <QFile>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

using namespace surfacetest;

namespace {

// Everything the surface passes on from its worker, in the order it arrives.
class WorkerLog
{
public:
    explicit WorkerLog(ImageArea &surface)
    {
        QObject::connect(&surface, &ImageArea::sig_sendReqPptImage, [this](int page, const QString &id, int inner) {
            m_events << QStringLiteral("page %1 %2 %3").arg(page).arg(id).arg(inner);
        });
        QObject::connect(&surface, &ImageArea::sig_sendReqBoardImage,
                         [this](int board) { m_events << QStringLiteral("board %1").arg(board); });
        QObject::connect(&surface, &ImageArea::sig_sendRequirePencilAdd, [this](const QString &id, int page, int pencil, int inner) {
            m_events << QStringLiteral("after %1 %2 %3 %4").arg(id).arg(page).arg(pencil).arg(inner);
        });
        QObject::connect(&surface, &ImageArea::sig_sendRequireBoardPencilAdd, [this](int board, int pencil) {
            m_events << QStringLiteral("board after %1 %2").arg(board).arg(pencil);
        });
        QObject::connect(&surface, &ImageArea::sig_receiveImage, [this](QImage *image, int page) {
            m_events << QStringLiteral("image %1").arg(page);
            m_images.emplace_back(image);
        });
    }

    // Everything up to now: a marker list queued behind what the worker has been asked, whose
    // two images come back once all before it is done.
    QStringList settle(ImageArea &surface)
    {
        PenList marker;
        auto dot = deviceElement(6, {QPointF(1, 1), QPointF(2, 2)}, 1);
        dot->page_num = -99;
        marker.pens << dot.release();
        surface.receivePenList(marker);
        EXPECT_TRUE(testsupport::waitUntil([this] { return m_events.count(QStringLiteral("image -99")) == 2; }));
        QStringList before = m_events;
        before.removeAll(QStringLiteral("image -99"));
        m_events.clear();
        m_images.resize(m_images.size() >= 2 ? m_images.size() - 2 : 0);
        return before;
    }

    const QImage &image(int i) const { return *m_images.at(size_t(i)); }
    int imageCount() const { return int(m_images.size()); }

private:
    QStringList m_events;
    std::vector<std::unique_ptr<QImage>> m_images;
};

// A page key of this test alone (the cache folder is the test program's).
QString uniqueKey(const QString &stem)
{
    return QStringLiteral("pptImage-%1-%2").arg(stem, QUuid::createUuid().toString(QUuid::Id128));
}

// Appends elements drawn on an 800 x 600 surface to the page's file, as the courseware feature does.
void cache(const QString &key, int kind, const QVector<int> &pencilIds)
{
    for (int id : pencilIds) {
        auto element = deviceElement(kind, {QPointF(100, 100), QPointF(400, 300)}, 4);
        element->pencil_id = id;
        ASSERT_TRUE(pagecache::appendPenToPageCache(element.get(), key));
    }
}

} // namespace

// No file: the whole page is asked for and no image comes; a board without id asks nothing.
TEST(ImageWorker, APageWithoutACacheFileIsAskedForWhole)
{
    ImageArea surface;
    surface.resizeImages(400, 300);
    WorkerLog log(surface);
    const QString key = uniqueKey(QStringLiteral("nofile"));
    surface.setPageInfo(QLatin1Char('/') + key + QStringLiteral("-3-1"), QStringLiteral("c9"), 3, 1, false, false);
    EXPECT_EQ(log.settle(surface), QStringList{QStringLiteral("page 3 c9 1")});

    surface.setPageInfo(QLatin1Char('/') + key + QStringLiteral("-17"), QStringLiteral("17"), 17, 0, false, true);
    EXPECT_EQ(log.settle(surface), QStringList{QStringLiteral("board 17")});

    surface.setPageInfo(QLatin1Char('/') + key + QStringLiteral("-18"), QString(), 18, 0, false, true);
    EXPECT_EQ(log.settle(surface), QStringList());

    // A key that names no file counts as a page without one.
    surface.setPageInfo(QStringLiteral("/pptImage-1-../../escape-2-0"), QStringLiteral("c9"), 2, 0, false, false);
    EXPECT_EQ(log.settle(surface), QStringList{QStringLiteral("page 2 c9 0")});

    // An empty key loads nothing at all.
    surface.setPageInfo(QString(), QStringLiteral("c9"), 4, 0, false, false);
    EXPECT_EQ(log.settle(surface), QStringList());
}

// Three valid lines: the rest is asked for after the highest pencil id, then the page's two
// images follow, drawn at the surface's size from the lines rescaled to it.
TEST(ImageWorker, ACachedPageIsDrawnAndOnlyTheRestAskedFor)
{
    ImageArea surface;
    surface.resizeImages(400, 300);
    WorkerLog log(surface);
    const QString key = uniqueKey(QStringLiteral("three")) + QStringLiteral("-5-2");
    cache(key, 6, {4, 9, 12});
    surface.setPageInfo(QLatin1Char('/') + key, QStringLiteral("c9"), 5, 2, false, false);
    EXPECT_EQ(log.settle(surface),
              (QStringList{QStringLiteral("after c9 5 12 2"), QStringLiteral("image 5"), QStringLiteral("image 5")}));
    ASSERT_EQ(log.imageCount(), 2);
    const QImage &board = log.image(0);
    EXPECT_EQ(board.size(), QSize(400, 300));
    // The rectangle from (100, 100) to (400, 300) of an 800 x 600 page, at half the size.
    EXPECT_GT(alphaAt(board, QPoint(100, 50)), 0);
    EXPECT_GT(alphaAt(board, QPoint(50, 100)), 0);
    EXPECT_EQ(alphaAt(board, QPoint(100, 100)), 0);
    EXPECT_TRUE(isBlank(log.image(1)));
}

// Lines are not in pencil id order; the request goes on from the highest, not from the last line's.
TEST(ImageWorker, TheRestIsAskedForAfterTheHighestPencilIdNotTheLastLines)
{
    ImageArea surface;
    surface.resizeImages(400, 300);
    WorkerLog log(surface);
    const QString page = uniqueKey(QStringLiteral("order")) + QStringLiteral("-1-0");
    cache(page, 3, {12, 4, 9});
    surface.setPageInfo(QLatin1Char('/') + page, QStringLiteral("c2"), 1, 0, false, false);
    EXPECT_EQ(log.settle(surface).value(0), QStringLiteral("after c2 1 12 0"));

    const QString board = QStringLiteral("pptImage-%1-23").arg(QUuid::createUuid().toString(QUuid::Id128));
    cache(board, 4, {30, 41, 7});
    surface.setPageInfo(QLatin1Char('/') + board, QStringLiteral("23"), 23, 0, false, true);
    EXPECT_EQ(log.settle(surface),
              (QStringList{QStringLiteral("board after 23 41"), QStringLiteral("image 23"), QStringLiteral("image 23")}));
}

// A file of lines that read as nothing: no request, and two transparent images for page 1.
TEST(ImageWorker, UnreadableLinesGiveNoRequestAndBlankImagesOfPageOne)
{
    ImageArea surface;
    surface.resizeImages(300, 200);
    WorkerLog log(surface);
    const QString key = uniqueKey(QStringLiteral("junk")) + QStringLiteral("-8-0");
    ASSERT_TRUE(pagecache::ensureCacheFolder(pagecache::cacheFolder()));
    QFile file(pagecache::cacheFilePath(key));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CLEAR\nnot#a#line\n33#3432\n\n39#3432#30\n");
    file.close();
    surface.setPageInfo(QLatin1Char('/') + key, QStringLiteral("c3"), 8, 0, false, false);
    EXPECT_EQ(log.settle(surface), (QStringList{QStringLiteral("image 1"), QStringLiteral("image 1")}));
    ASSERT_EQ(log.imageCount(), 2);
    EXPECT_EQ(log.image(0).size(), QSize(300, 200));
    EXPECT_TRUE(isBlank(log.image(0)));
    EXPECT_TRUE(isBlank(log.image(1)));
}

// The images' page is that of the first element drawn; kinds without an instrument are skipped.
TEST(ImageWorker, TheImagesPageIsTheFirstDrawnElements)
{
    ImageArea surface;
    surface.resizeImages(300, 200);
    WorkerLog log(surface);
    PenList list;
    auto clear = deviceElement(10, {}, 0);
    clear->page_num = 7;
    auto spray = deviceElement(5, {QPointF(5, 5), QPointF(6, 6)}, 2);
    spray->page_num = 8;
    auto stroke = deviceElement(4, {QPointF(10, 10), QPointF(200, 150)}, 3);
    stroke->page_num = 5;
    auto rectangle = deviceElement(6, {QPointF(20, 20), QPointF(100, 100)}, 2);
    rectangle->page_num = 6;
    list.pens << clear.release() << spray.release() << stroke.release() << rectangle.release();
    surface.receivePenList(list);
    EXPECT_EQ(log.settle(surface), (QStringList{QStringLiteral("image 5"), QStringLiteral("image 5")}));

    // An empty list is not sent by the surface; drawn by a worker it gives blank images of page 1.
    surface.receivePenList(PenList());
    EXPECT_EQ(log.settle(surface), QStringList());
    ImageWorker worker;
    worker.setSize(120, 80);
    std::vector<std::pair<std::unique_ptr<QImage>, int>> images;
    QObject::connect(&worker, &ImageWorker::imageFinish, [&](QImage *image, int page) { images.emplace_back(image, page); });
    worker.drawPenList(PenList());
    ASSERT_EQ(images.size(), 2u);
    for (const auto &image : images) {
        EXPECT_EQ(image.second, 1);
        EXPECT_EQ(image.first->size(), QSize(120, 80));
        EXPECT_TRUE(isBlank(*image.first));
    }
}

// Each request draws at the size the surface had when it was made, however soon the size changes.
TEST(ImageWorker, EachRequestDrawsAtTheSizeItWasMadeAt)
{
    ImageArea surface;
    WorkerLog log(surface);
    const QString key = uniqueKey(QStringLiteral("sizes")) + QStringLiteral("-2-0");
    cache(key, 4, {1});
    PenList list;
    list.pens << deviceElement(4, {QPointF(10, 10), QPointF(60, 60)}, 2).release();
    const QSize sizes[] = {QSize(400, 300), QSize(640, 480), QSize(123, 77), QSize(800, 600)};
    for (const QSize &size : sizes) {
        surface.resizeImages(size);
        surface.receivePenList(list);
    }
    surface.resizeImages(321, 123);
    surface.setPageInfo(QLatin1Char('/') + key, QStringLiteral("c1"), 2, 0, false, false);
    surface.resizeImages(800, 600);
    log.settle(surface);
    ASSERT_EQ(log.imageCount(), 10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.image(2 * i).size(), sizes[i]) << i;
        EXPECT_EQ(log.image(2 * i + 1).size(), sizes[i]) << i;
    }
    EXPECT_EQ(log.image(8).size(), QSize(321, 123));
    EXPECT_EQ(log.image(9).size(), QSize(321, 123));
}

// The flag reaches the worker's pencil in the order of the requests: the halo is in the lower
// image only of the lists sent while it was on.
TEST(ImageWorker, TheInstrumentsFlagFollowsTheRequests)
{
    ImageArea surface;
    surface.resizeImages(400, 300);
    WorkerLog log(surface);
    PenList list;
    auto stroke = deviceElement(3, {QPointF(50, 50), QPointF(100, 80), QPointF(150, 50), QPointF(200, 90)}, 3);
    list.pens << stroke.release();
    surface.receivePenList(list);
    surface.setInstrumentsFlag(true);
    surface.receivePenList(list);
    surface.setInstrumentsFlag(false);
    surface.receivePenList(list);
    log.settle(surface);
    ASSERT_EQ(log.imageCount(), 6);
    EXPECT_TRUE(isBlank(log.image(1)));
    EXPECT_FALSE(isBlank(log.image(3)));
    EXPECT_TRUE(isBlank(log.image(5)));
    for (int board : {0, 2, 4})
        EXPECT_EQ(log.image(board), log.image(0));
}
