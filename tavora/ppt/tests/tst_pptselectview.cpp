// The courseware list on a display of its own, its pictures from a local HTTP server: the tiles'
// order and refills, the tile pictures, the selection and the clicks.
#include "cmediaclickable.h"
#include "selectviewsupport.h"

#include <corekit/datasingleton.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace selectview;

namespace {

// The server's pictures are plain fields of these colours, so one pixel tells which picture a tile
// shows. Some are sent as JPG, which shifts colours a little, hence the tolerance of 12 in the
// comparisons.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Green(0, 200, 0);
const QColor Yellow(250, 220, 0);
const QColor Mark(0xe8, 0x7b, 0x1c); // the selection mark's disc, at (100, 70) of a tile
const QColor VideoGround(0x2c, 0x3e, 0x50); // the fixed video picture's ground

class PptSelectViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.route(QStringLiteral("/ppt/ppt-a/image/1.jpg"), {200, picture(QSize(400, 300), Red, "JPG")});
        // The source sizes differ on purpose, from 400 x 300 to 50 x 200, because a tile has to
        // bring any of them to 120 x 90.
        server.route(QStringLiteral("/ppt/ppt-b/image/1.jpg"), {200, picture(QSize(50, 200), Blue)});
        server.route(QStringLiteral("/cw/cw-1/01/assets/thumbnail.png"), {200, picture(QSize(240, 180), Green)});
        server.route(QStringLiteral("/cover/v-1_1.jpg"), {200, picture(QSize(320, 180), Yellow, "JPG")});
        // Answered with 200 but not decodable, so the failure happens in the picture reader and
        // not in the transfer.
        server.route(QStringLiteral("/cover/bad_1.jpg"), {200, QByteArray("not a picture")});
        view = makeView(&window);
        // The root must be set before the first fill, since the picture addresses of the PPT tiles
        // start with it.
        view->setCoursewareRoot(server.url(QStringLiteral("/ppt")));
        // Makes ppt-a the tile that is marked when a fill creates it; the picture and click tests
        // start from that.
        view->setCurrentCoursewareId(QStringLiteral("ppt-a"));
    }

    // Page count 3, page 2, step 1 and inner index 1, which come back in the signals as
    // updatePptInfo(cw-1,3,2,1,1,1).
    coursewareInfo cw1() const
    {
        return coursewareOf(QStringLiteral("cw-1"), QStringLiteral("Forces quiz"), server.url(QStringLiteral("/cw/cw-1/")),
                            3, 2, 1, 1);
    }
    // The name is a Windows path, so the tile has to cut it down to "Falling objects.mp4".
    video v1() const
    {
        return videoOf(QStringLiteral("v-1"), QStringLiteral("C:\\lessons\\Falling objects.mp4"),
                       QStringLiteral("https://media.example/v-1.mp4"), server.url(QStringLiteral("/cover/v-1_1.jpg")));
    }
    audio a1() const
    {
        return audioOf(QStringLiteral("a-1"), QStringLiteral("/audio/laws.mp3"), QStringLiteral("https://media.example/a-1.mp3"));
    }
    // Both PPTs, the interactive courseware, a video and an audio; waits for every picture.
    void fillAll()
    {
        // ppt-b is handed over before ppt-a, yet the tiles come out by key. The numbers are page,
        // step and page count: 3, 1, 8 for ppt-b.
        view->setPptList(false, ppts({pptOf(QStringLiteral("ppt-b"), QStringLiteral("Newton's laws"), 3, 1, 8),
                                      pptOf(QStringLiteral("ppt-a"), QStringLiteral("Forces and motion"), 1, 0, 15)}));
        view->setCoursewareList(false, coursewares({cw1()}));
        view->setMediaList(audios({a1()}), videos({v1()}));
        // Pictures arrive after the fill has returned. The audio is left out of the keys because
        // it has no download and its thumbnail would never come.
        ASSERT_TRUE(testsupport::waitUntil([this] {
            for (const QString &key : {"0pptppt-a", "0pptppt-b", "0pptcw-1", "1vedv-1"}) {
                if (!tile(view, key)->thumbnail())
                    return false;
            }
            return true;
        }));
    }

    widgetprobe::Window window{QSize(400, 1000)};
    LocalHttpServer server;
    CPptSelectView *view = nullptr;
};

TEST_F(PptSelectViewTest, TilesByKindAndIdWithTheCloudDiskButtonLast)
{
    fillAll();
    // A key is a kind prefix followed by the id, and its leading digit sets the order: courseware
    // 0, video 1, audio 2. PPTs and interactive courseware share "0ppt", so they are sorted
    // together by id and cw-1 comes before ppt-a.
    EXPECT_EQ(view->itemKeys(), QStringList({"0pptcw-1", "0pptppt-a", "0pptppt-b", "1vedv-1", "2auda-1"}));
    // Starts at -1 so that a first tile at the very top passes. QRect::bottom() is the last row
    // inside the tile, so a greater top means that the tiles do not overlap.
    int lastBottom = -1;
    for (const QString &key : view->itemKeys()) {
        CMediaClickable *item = tile(view, key);
        // A tile's own position is relative to its parent inside the scroll area, so it is mapped
        // to the view to be comparable with the button's.
        const QRect at(item->mapTo(view, QPoint()), item->size());
        EXPECT_EQ(item->size(), QSize(140, 135)) << qPrintable(key);
        EXPECT_GT(at.top(), lastBottom) << qPrintable(key);
        lastBottom = at.bottom();
    }
    const QList<ClickableLabel *> labels = view->findChildren<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 1); // the cloud-disk button; the tiles sit in the base's viewport
    EXPECT_GT(labels.first()->geometry().top(), lastBottom);

    EXPECT_EQ(tile(view, "0pptppt-a")->displayName(), QStringLiteral("Forces and motion"));
    EXPECT_EQ(tile(view, "0pptcw-1")->displayName(), QStringLiteral("Forces quiz"));
    EXPECT_EQ(tile(view, "1vedv-1")->displayName(), QStringLiteral("Falling objects.mp4"));
    EXPECT_EQ(tile(view, "1vedv-1")->mediaUrl(), QStringLiteral("https://media.example/v-1.mp4"));
    EXPECT_EQ(tile(view, "2auda-1")->displayName(), QStringLiteral("laws.mp3"));
    // The button id is the bare id, without the key's prefix.
    EXPECT_EQ(tile(view, "2auda-1")->getBtnID(), QStringLiteral("a-1"));
    EXPECT_TRUE(tile(view, "0pptppt-a")->mediaUrl().isEmpty());

    const QScrollBar *bar = view->findChild<QScrollBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().topLeft(), QPoint(147 - 15, 20));
    EXPECT_EQ(bar->height(), 900 - 40);
}

TEST_F(PptSelectViewTest, RefillsPruneTheirOwnKindAndKeepWhatStays)
{
    fillAll();
    // The pointers are kept to show that a refill leaves the same widgets in place and does not
    // build equal ones anew.
    CMediaClickable *kept = tile(view, "0pptppt-b");
    CMediaClickable *media = tile(view, "1vedv-1");

    // ppt-a is gone; the interactive courseware is still in its own map, the media in theirs.
    view->setPptList(false, ppts({pptOf(QStringLiteral("ppt-b"), QStringLiteral("renamed"), 1, 0, 8),
                                  pptOf(QStringLiteral("ppt-c"), QStringLiteral("Energy"))}));
    // Pruning looks at both courseware maps: ppt-a is in neither and goes, while cw-1 stays
    // although this PPT list does not name it.
    EXPECT_EQ(view->itemKeys(), QStringList({"0pptcw-1", "0pptppt-b", "0pptppt-c", "1vedv-1", "2auda-1"}));
    EXPECT_EQ(tile(view, "0pptppt-b"), kept);
    EXPECT_EQ(kept->displayName(), QStringLiteral("Newton's laws")); // an existing tile is not refreshed
    EXPECT_EQ(tile(view, "1vedv-1"), media);

    // An entry without an id gets no tile; the PPTs stay because their map still holds them.
    view->setCoursewareList(false, coursewares({coursewareOf(QString(), QStringLiteral("no id"), QString())}));
    // The new list replaces the courseware map, so cw-1 loses its last holder and its tile goes as
    // well.
    EXPECT_EQ(view->itemKeys(), QStringList({"0pptppt-b", "0pptppt-c", "1vedv-1", "2auda-1"}));

    // A media fill touches no courseware tile.
    view->setMediaList(audios({}), videos({v1()}));
    // The empty audio map removes the audio's tile, while the video is listed again and stays.
    EXPECT_EQ(view->itemKeys(), QStringList({"0pptppt-b", "0pptppt-c", "1vedv-1"}));
    EXPECT_EQ(tile(view, "1vedv-1"), media);
}

TEST_F(PptSelectViewTest, NewTilesAreMarkedOnlyWhileTheCoursewareIsShown)
{
    struct Case
    {
        const char *name;
        bool whiteboardShown;
        bool currentSelected;
    };
    for (const Case &c : {Case{"courseware shown", false, true}, Case{"whiteboard shown", true, false}}) {
        // A fresh view for each case, because the mark is decided when a tile is created and a
        // refill would not change an existing one.
        CPptSelectView *list = makeView(&window);
        list->setCurrentCoursewareId(QStringLiteral("cw-1"));
        list->setCoursewareList(c.whiteboardShown,
                                coursewares({cw1(), coursewareOf(QStringLiteral("cw-2"), QStringLiteral("b"), QString())}));
        // cw-1 is the current courseware in both cases. With the whiteboard shown its tile is
        // still created unmarked.
        EXPECT_EQ(tile(list, "0pptcw-1")->getSelect(), c.currentSelected) << c.name;
        EXPECT_FALSE(tile(list, "0pptcw-2")->getSelect()) << c.name;
        // Removed before the next case, so that the two lists are never in the window together.
        delete list;
    }
}

// The picture of a courseware tile: the download of any size at 120 x 90, rounded by 10, then
// the mark on the selected tile, the others dimmed; the name under it.
TEST_F(PptSelectViewTest, CoursewarePicturesRoundedMarkedOrDimmed)
{
    fillAll();
    struct Case
    {
        const char *key;
        QColor colour;
        bool selected;
    };
    // ppt-a is marked because SetUp made it the current courseware; the other two show the dimmed
    // look.
    for (const Case &c : {Case{"0pptppt-a", Red, true}, Case{"0pptppt-b", Blue, false}, Case{"0pptcw-1", Green, false}}) {
        CMediaClickable *item = tile(view, c.key);
        ASSERT_EQ(item->getSelect(), c.selected) << c.key;
        const QImage thumbnail = item->thumbnail()->toImage();
        EXPECT_EQ(thumbnail.size(), QSize(120, 90)) << c.key;
        // With a radius of 10 the outermost corner pixels lie outside the curve and stay
        // transparent.
        EXPECT_EQ(qAlpha(thumbnail.pixel(0, 0)), 0) << c.key << " corner cut";
        EXPECT_EQ(qAlpha(thumbnail.pixel(119, 89)), 0) << c.key << " corner cut";
        EXPECT_TRUE(widgetprobe::near(thumbnail.pixelColor(60, 45), c.colour, 12)) << c.key;
        // This point lies where the mark is drawn on a selected tile. The stored thumbnail must
        // keep the plain colour there, or the mark would remain after the selection moves on.
        EXPECT_TRUE(widgetprobe::near(thumbnail.pixelColor(105, 75), c.colour, 12)) << c.key << " no overlay kept";

        const QImage picture = shown(item);
        ASSERT_EQ(picture.size(), QSize(140, 135)) << c.key;
        // Dimming leaves 102/255, or 40 percent, of each channel: red 255 becomes 102, green 200
        // becomes 80.
        const QColor dimmed(c.colour.red() * 102 / 255, c.colour.green() * 102 / 255, c.colour.blue() * 102 / 255);
        EXPECT_TRUE(widgetprobe::near(picture.pixelColor(60, 45), c.selected ? c.colour : dimmed, 12)) << c.key;
        // Compares two booleans, so it also fails when an unselected tile carries the mark.
        EXPECT_EQ(widgetprobe::near(picture.pixelColor(100, 70), Mark, 12), c.selected) << c.key;
        // The picture is 120 wide in a tile of 140, so x 130 is beyond its edge.
        EXPECT_EQ(qAlpha(picture.pixel(130, 45)), 0) << c.key << " nothing right of the picture";
        // Text edges are smoothed and differ between fonts, so the check asks for some darkish
        // pixels in the name's strip and not for an exact shape.
        EXPECT_GT(widgetprobe::countNear(picture, QRect(0, 100, 120, 15), Qt::black, 90), 10) << c.key << " its name";
    }
}

TEST_F(PptSelectViewTest, MediaPicturesAndACoverThatDoesNotDecode)
{
    const video bad = videoOf(QStringLiteral("v-2"), QStringLiteral("broken.mp4"), QString(),
                              server.url(QStringLiteral("/cover/bad_1.jpg")));
    view->setMediaList(audios({a1()}), videos({v1(), bad}));
    // The fixed pictures show at once.
    EXPECT_TRUE(widgetprobe::near(shown(tile(view, "1vedv-2")).pixelColor(10, 45), VideoGround));
    EXPECT_TRUE(widgetprobe::near(shown(tile(view, "2auda-1")).pixelColor(10, 45), QColor(0x1a, 0x9e, 0x93)));
    ASSERT_TRUE(testsupport::waitUntil([this] { return tile(view, "1vedv-1")->thumbnail() != nullptr; }));
    // A cover that fails leaves no thumbnail to wait for, so the server's count shows that it was
    // asked for.
    ASSERT_TRUE(testsupport::waitUntil([this] { return server.hits(QStringLiteral("/cover/bad_1.jpg")) == 1; }));
    // The condition is never true, so this simply lets the time pass with its result ignored. It
    // gives the client a chance to handle the bad bytes before the checks.
    testsupport::waitUntil([] { return false; }, 200);

    const QImage cover = shown(tile(view, "1vedv-1"));
    // The 320 x 180 cover is stretched to 120 x 90; its proportions are not kept.
    EXPECT_EQ(tile(view, "1vedv-1")->thumbnail()->size(), QSize(120, 90));
    // With the rounding of the courseware pictures this corner pixel would be cut away.
    EXPECT_TRUE(widgetprobe::near(cover.pixelColor(1, 1), Yellow, 12)) << "neither rounded";
    EXPECT_TRUE(widgetprobe::near(cover.pixelColor(105, 75), Yellow, 12)) << "nor marked";
    // A failed cover leaves no thumbnail at all, so the fixed video picture goes on showing.
    // Failed courseware pictures behave differently, see the next test.
    EXPECT_EQ(tile(view, "1vedv-2")->thumbnail(), nullptr);
    EXPECT_TRUE(widgetprobe::near(shown(tile(view, "1vedv-2")).pixelColor(10, 45), VideoGround));
}

TEST_F(PptSelectViewTest, AFailedPictureShowsTheNameAndIsNotAskedForAgain)
{
    view->setPptList(false, ppts({pptOf(QStringLiteral("ppt-x"), QStringLiteral("Missing pictures")),
                                  pptOf(QStringLiteral("ppt-a"), QStringLiteral("Forces and motion"))}));
    // No route exists for this path, so the download fails, while ppt-a gets its picture as usual.
    const QString missing = QStringLiteral("/ppt/ppt-x/image/1.jpg");
    ASSERT_TRUE(testsupport::waitUntil([this] { return tile(view, "0pptppt-x")->thumbnail() != nullptr; }));
    // The tile holds a thumbnail, but a null one: that tells "tried and failed" from "not loaded
    // yet", which is a null pointer.
    EXPECT_TRUE(tile(view, "0pptppt-x")->thumbnail()->isNull());
    const QImage picture = shown(tile(view, "0pptppt-x"));
    // Counts every pixel that is not fully transparent above the name's strip. ppt-x is not
    // selected, so a dimming layer drawn without a picture would show up here.
    int painted = 0;
    for (int y = 0; y < 95; ++y) {
        for (int x = 0; x < 140; ++x)
            painted += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    }
    EXPECT_EQ(painted, 0) << "no picture, no dimming";
    EXPECT_GT(widgetprobe::countNear(picture, QRect(0, 100, 120, 15), Qt::black, 90), 10);

    // Selecting goes over the tiles again, which is where a second request could start. The wait
    // below gives such a request time to reach the server before the count is read.
    view->selectPpt(QStringLiteral("ppt-x"), ppts({pptOf(QStringLiteral("ppt-x"), QString())}), {});
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(server.hits(missing), 1);
    EXPECT_TRUE(tile(view, "0pptppt-x")->getSelect());
}

TEST_F(PptSelectViewTest, IdsEnterAddressesAsOneSegment)
{
    // The slashes, question mark, hash and space would each split or cut an address if they went
    // in as they are. Encoded, the dots between the slashes cannot climb to another folder either.
    const QString id = QStringLiteral("a/../b?c#d e");
    view->setPptList(false, ppts({pptOf(id, QStringLiteral("odd id"), 2, 1, 4)}));
    ASSERT_TRUE(testsupport::waitUntil([this] { return !server.requests().isEmpty(); }));
    // The raw target of the request is compared, since a decoded path would hide whether the
    // slashes were encoded.
    EXPECT_EQ(server.requests().first().target, QByteArray("/ppt/a%2F..%2Fb%3Fc%23d%20e/image/1.jpg"));

    SignalLog log(view);
    // The tile's key uses the id unencoded; encoding applies to addresses alone.
    CMediaClickable *item = tile(view, QStringLiteral("0ppt") + id);
    widgetprobe::click(item, item->rect().center());
    const QString root = server.url(QStringLiteral("/ppt"));
    const QStringList signalled = log.take();
    // The id stands in the address twice, as folder and as file name, and both must be encoded.
    EXPECT_TRUE(signalled.contains(QStringLiteral("changePptUrl(%1/a%2F..%2Fb%3Fc%23d%20e/a%2F..%2Fb%3Fc%23d%20e.html,0)").arg(root)))
        << qPrintable(signalled.join(QLatin1Char('\n')));
}

TEST_F(PptSelectViewTest, ClicksOnCoursewareTiles)
{
    fillAll();
    // Opened after the fill, so that the lists below hold the signals of the clicks alone.
    SignalLog log(view);
    const QString root = server.url(QStringLiteral("/ppt"));
    auto clickOn = [this](const char *key) {
        CMediaClickable *item = tile(view, key);
        widgetprobe::click(item, item->rect().center());
    };

    // The flag lives in a singleton and may be left set by an earlier click, so it is cleared
    // first to show that this click sets it.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    clickOn("0pptppt-b");
    // ppt-b was filled with page 3, step 1 and 8 pages. updatePptInfo gives the count first
    // (8,3,1), changePpt gives it after the page, the step and the index (3,1,0,8). The last
    // number of changePptUrl is 0 for a PPT and 1 for interactive courseware.
    EXPECT_EQ(log.take(), QStringList({"updatePptInfo(ppt-b,8,3,1,0,0)", "savePptStatus(ppt-b,3,1,0)",
                                       QStringLiteral("changePptUrl(%1/ppt-b/ppt-b.html,0)").arg(root),
                                       "changePpt(ppt-b,3,1,0,8,Newton's laws)"}));
    EXPECT_TRUE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());
    EXPECT_TRUE(tile(view, "0pptppt-b")->getSelect());
    EXPECT_FALSE(tile(view, "0pptppt-a")->getSelect());
    // Pure red at 40 percent: 255 * 102 / 255 = 102.
    EXPECT_TRUE(widgetprobe::near(shown(tile(view, "0pptppt-a")).pixelColor(60, 45), QColor(102, 0, 0), 12))
        << "the former one dimmed";
    EXPECT_TRUE(widgetprobe::near(shown(tile(view, "0pptppt-b")).pixelColor(100, 70), Mark, 12));

    // The selected PPT again: the same signals, still selected.
    clickOn("0pptppt-b");
    EXPECT_EQ(log.take().size(), 4);
    EXPECT_TRUE(tile(view, "0pptppt-b")->getSelect());

    // Interactive courseware: its page, step and inner index, no address.
    clickOn("0pptcw-1");
    EXPECT_EQ(log.take(), QStringList({"updatePptInfo(cw-1,3,2,1,1,1)", "savePptStatus(cw-1,2,1,1)",
                                       "changePptUrl(,1)", "changePpt(cw-1,2,1,1,3,Forces quiz)"}));
    EXPECT_TRUE(tile(view, "0pptcw-1")->getSelect());
    // The selected interactive courseware again: nothing.
    clickOn("0pptcw-1");
    // Here the two kinds differ: a second click on the selected PPT above repeats its four
    // signals.
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(PptSelectViewTest, ClicksOnMediaTilesAndTheCloudDiskButton)
{
    fillAll();
    SignalLog log(view);
    for (const char *key : {"1vedv-1", "2auda-1"}) {
        CMediaClickable *item = tile(view, key);
        widgetprobe::click(item, item->rect().center());
    }
    // The first argument is the kind, 1 for video and 2 for audio, the same digits that begin
    // their keys.
    EXPECT_EQ(log.take(), QStringList({"changeMedia(1,https://media.example/v-1.mp4,Falling objects.mp4,v-1)",
                                       "changeMedia(2,https://media.example/a-1.mp3,laws.mp3,a-1)"}));
    // Media tiles take no mark, so playing a video leaves the courseware selection alone.
    EXPECT_FALSE(tile(view, "1vedv-1")->getSelect());

    const qint64 mark = reportlog::mark();
    // The button is the view's one direct child of this type, as the first test checks; the tiles
    // sit deeper.
    auto *cloudDisk = view->findChild<ClickableLabel *>(QString(), Qt::FindDirectChildrenOnly);
    widgetprobe::click(cloudDisk, QPoint(40, 10));
    EXPECT_EQ(log.take(), QStringList({"cloudDisk"}));
    // The space at the end belongs to the recorded name, and the comparison is exact.
    EXPECT_EQ(reportlog::actionNames(mark, QStringLiteral("CPptSelectView::slot_cloudDiskBtnClicked")),
              QList<QString>({QStringLiteral("CPptSelectView::m_pCloudDiskBtn BtnClicked ")}));
}

// A click on a tile whose id left its map (the tile stays while the other kind's map holds the
// id) changes nothing.
TEST_F(PptSelectViewTest, AClickOnATileWhoseIdLeftItsMap)
{
    // Some other id is made current, so the tile does not start out as the selected one.
    view->setCurrentCoursewareId(QStringLiteral("another"));
    view->setPptList(false, ppts({pptOf(QStringLiteral("ppt-a"), QStringLiteral("Forces and motion"))}));
    // Both kinds build the key "0pptppt-a", so this entry adds no second tile but keeps the
    // existing one alive.
    view->setCoursewareList(false, coursewares({coursewareOf(QStringLiteral("ppt-a"), QStringLiteral("twin"), QString())}));
    // Empties the PPT map. The tile survives through its twin, but the PPT behind it can no longer
    // be looked up.
    view->setPptList(false, {});
    ASSERT_NE(tile(view, "0pptppt-a"), nullptr);
    SignalLog log(view);
    CMediaClickable *item = tile(view, "0pptppt-a");
    widgetprobe::click(item, item->rect().center());
    EXPECT_TRUE(log.take().isEmpty());
}

// The two kinds share the mark: a click marks its tile at once, and the pair of selections the
// courseware feature makes with the new id leaves one mark.
TEST_F(PptSelectViewTest, SelectionAcrossTheTwoCoursewareKinds)
{
    fillAll();
    const QMap<QString, ppt> pptMap = ppts({pptOf(QStringLiteral("ppt-a"), QString(), 1, 0, 15),
                                            pptOf(QStringLiteral("ppt-b"), QString(), 3, 1, 8)});
    const QMap<QString, coursewareInfo> cwMap = coursewares({cw1()});
    SignalLog log(view);

    // cw-1 is in neither PPT map, so this call releases the old mark without a signal. The single
    // signal below comes from selectCourseware, which does find the id.
    view->selectPpt(QStringLiteral("cw-1"), pptMap, {});
    EXPECT_FALSE(tile(view, "0pptppt-a")->getSelect()) << "the walk releases the former PPT";
    view->selectCourseware(QStringLiteral("cw-1"), cwMap);
    EXPECT_TRUE(tile(view, "0pptcw-1")->getSelect());
    EXPECT_EQ(log.take(), QStringList({"updatePptInfo(cw-1,3,2,1,1,1)"}));

    // The same pair in the other direction: the PPT call sets the new mark, and the courseware
    // call with an id it does not hold clears cw-1. Both calls are needed to end with one mark.
    view->selectPpt(QStringLiteral("ppt-b"), pptMap, {});
    EXPECT_TRUE(tile(view, "0pptppt-b")->getSelect());
    EXPECT_TRUE(tile(view, "0pptcw-1")->getSelect()) << "one operation leaves the other kind's mark";
    view->selectCourseware(QStringLiteral("ppt-b"), cwMap);
    EXPECT_FALSE(tile(view, "0pptcw-1")->getSelect());
    EXPECT_TRUE(tile(view, "0pptppt-b")->getSelect());

    // A courseware known only as the current one (no tile) is found in the second map.
    log.take();
    // The first map does not hold cloud-1, so page 4, step 2 and count 9 come from the second one
    // and are signalled as 9,4,2.
    view->selectPpt(QStringLiteral("cloud-1"), pptMap, ppts({pptOf(QStringLiteral("cloud-1"), QString(), 4, 2, 9)}));
    EXPECT_EQ(log.take(), QStringList({"updatePptInfo(cloud-1,9,4,2,0,0)"}));
    // An id in neither map: nothing.
    view->selectCourseware(QStringLiteral("nowhere"), cwMap);
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(PptSelectViewTest, APicturePrunedOnItsWayIsIgnored)
{
    // The answer is held back by 400, which leaves time to prune the tile while its download is
    // still running.
    server.route(QStringLiteral("/ppt/ppt-slow/image/1.jpg"), {200, picture(QSize(40, 30), Red), 400});
    view->setPptList(false, ppts({pptOf(QStringLiteral("ppt-slow"), QStringLiteral("slow"))}));
    view->setPptList(false, {});
    EXPECT_TRUE(view->itemKeys().isEmpty());
    // The server must have answered before the check means anything. The wait after it lets the
    // client receive the picture, whose tile is gone by then, and the late answer must not bring
    // the tile back.
    ASSERT_TRUE(testsupport::waitUntil([this] { return server.answered() == 1; }));
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(view->itemKeys().isEmpty());
}

TEST(PptSelectViewFileName, FileNameOf)
{
    struct Case
    {
        const char *path;
        const char *name;
    };
    // The name is what follows the last separator of either kind: "mixed/path\file.mp3" gives
    // "file.mp3". Without a separator the whole text is the name, and with one at the end the name
    // is empty.
    for (const Case &c : {Case{"C:\\lessons\\week 1\\motion.mp4", "motion.mp4"}, Case{"/audio/laws.mp3", "laws.mp3"},
                          Case{"mixed/path\\file.mp3", "file.mp3"}, Case{"plain.mp4", "plain.mp4"},
                          Case{"folder/", ""}, Case{"", ""}}) {
        EXPECT_EQ(CPptSelectView::fileNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
}

} // namespace
