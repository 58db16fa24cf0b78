// The courseware mediator's drawing traffic against the classroom service: which elements go to the
// class and how they are stamped, undo and redo with one request at a time, the laser pointer both
// ways, the others' elements drawn and cached by page, element lists with a clear in them, the
// page snapshot's rhythm and the screenshots.
#include "mediatorfixture.h"
#include "pagetestsupport.h"
#include "pptmediator.h"
#include "pptproxy.h"

#include <ppt/pptwindow.h>

#include <whiteboard/imagearea.h>
#include <whiteboard/pagecache.h>
#include <whiteboard/redoundowidget.h>
#include <whiteboard/screenshootresult.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/imoduleview.h>
#include <wirelink/device_struct.h>
#include <wirelink/penlist.h>
#include <wirelink/text_struct.h>

#include <testsupport/gallery.h>
#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>
#include <msg_type.pb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

using mediatortest::MediatorTest;

namespace {

// An element of that kind from (100, 100) to (300, 200) of a 1000 x 600 surface; a text when 9.
board_struct *element(int kind, const QString &content = QStringLiteral("F = m a"))
{
    // The element comes from new and is returned as a bare pointer; the tests pass it on to the
    // mediator or put it in a PenList.
    board_struct *made = nullptr;
    if (kind == ElementText) {
        auto *text = new text_struct;
        text->content = content;
        text->rect = QRect(100, 100, 200, 40);
        made = text;
    } else {
        auto *stroke = new device_struct;
        // All kinds but text get these two points, even ElementClear, so in the tests by kind only
        // the kind itself can decide whether an element is sent.
        stroke->points = {PenPoint{100, 100, 2, 0}, PenPoint{300, 200, 2, 10}};
        stroke->line_width = 4;
        made = stroke;
    }
    made->type = kind;
    // The size of the surface the points refer to. A surface of another size scales them: at a
    // width of 500, x = 300 lands on 150.
    made->width = 1000;
    made->height = 600;
    made->color = QColor(200, 20, 30);
    return made;
}

// Counts the pixels that are not fully transparent, whatever their colour. The area is first cut
// to the image, since QImage::pixel must not be asked outside it; when nothing is left, the loops
// do not run and the count is 0. The bounds are inclusive, as QRect's right() and bottom() name
// the last pixel.
int inkIn(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// Adds the undo and redo buttons, drawing by mouse and the service's event log to the room
// fixture.
class MediatorDrawing : public MediatorTest
{
protected:
    // Looked up on each call and not kept, because some tests tear the room down and set it up
    // again midway, which would leave a kept pointer dangling.
    RedoUndoWidget *undoRedo() const { return views->widget<RedoUndoWidget>(ModuleId::UndoRedo); }
    ClickableLabel *undoButton() const { return undoRedo()->findChild<ClickableLabel *>(QStringLiteral("m_pUndoBtn")); }
    ClickableLabel *redoButton() const { return undoRedo()->findChild<ClickableLabel *>(QStringLiteral("m_pRedoBtn")); }

    // A drag with the left button through the main window, as the teacher draws.
    void drag(ImageArea *surface, const QVector<QPoint> &path)
    {
        // The events go to the top-level window's handle, so Qt itself picks the widget under each
        // point. The surface therefore has to be visible and uncovered along the path.
        QWindow *w = topWidget.windowHandle();
        ASSERT_NE(w, nullptr);
        const auto at = [&](QPoint p) { return surface->mapTo(&topWidget, p); };
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at(path.first()));
        // The press has used the first point, so the moves start at index 1. The path needs at
        // least one point, for first() and last().
        for (int i = 1; i < path.size(); ++i)
            QTest::mouseMove(w, at(path.at(i)), 20);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at(path.last()), 20);
    }

    // The page shown and its element list asked for and answered, as a page turn leaves it (a
    // page shown already, as entering showed it, is asked for no more).
    QString showSettledPage(const QString &pptId, int page)
    {
        // Taken before the page is shown, so that the list request which the change sets off is
        // not missed.
        const int since = service().nextSeq();
        const QString before = coursewareSurface()->pageKey();
        const QString key = showPage(pptId, page);
        // When the key stays the same no list is requested, and waiting for the request would only
        // run into the timeout.
        if (coursewareSurface()->pageKey() != before)
            requests(kodec::GET_PENCIL_LIST_REQ, 1, since);
        drain();
        return key;
    }

    // A student's straight line on a courseware page, played by the service.
    void studentDraws(const QString &pptId, int page, const QJsonArray &points)
    {
        // User 2001 is not the one these tests enter as, so the line comes in as another's
        // element. The points refer to the 1000 x 600 given with them.
        control(QStringLiteral("draw"), {{QStringLiteral("user_id"), QStringLiteral("2001")},
                                         {QStringLiteral("type"), int(ElementSolidLine)},
                                         {QStringLiteral("ppt_id"), pptId},
                                         {QStringLiteral("page_num"), page},
                                         {QStringLiteral("width"), 1000},
                                         {QStringLiteral("height"), 600},
                                         {QStringLiteral("points"), points}});
        drain();
    }

    // Drains before it reads, so that a check for no event, or for just one, does not look while
    // something is still under way.
    QJsonArray events(const char *name, int since)
    {
        drain();
        return service().events({{QStringLiteral("event"), QString::fromLatin1(name)}}, since);
    }
};

// One kind of element and whether it goes to the class.
struct KindCase
{
    int kind;
    const char *content; // a text's
    bool sent;
};

void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << "kind " << c.kind << (c.content ? (std::string(" \"") + c.content + "\"") : std::string());
}

class ElementsByKind : public MediatorDrawing, public ::testing::WithParamInterface<KindCase>
{
};

// An element that is sent carries the place it belongs to, the board's id on the whiteboard or
// courseware and page otherwise, and makes undo possible. One that is held back leaves no request
// and no undo step. Spray, clear, an empty text and kind 12 are held back.
TEST_P(ElementsByKind, GoToTheClassStampedWithTheSide)
{
    const KindCase c = GetParam();
    for (const auto board : {DataSingleton::BoardCourseware, DataSingleton::BoardWhiteboard}) {
        SCOPED_TRACE(int(board));
        enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun, board);
        const bool onBoard = board == DataSingleton::BoardWhiteboard;
        const int since = service().nextSeq();
        // Undo is off at the start, so finding it on further down is the work of this one element.
        ASSERT_FALSE(undoButton()->isEnabled());
        mediator->slot_sendDescribe(element(c.kind, QString::fromUtf8(c.content ? c.content : "")));
        const QList<int> types = requestTypes(since);
        // The two sides use different request types, and the element lies under a different key in
        // each: "add_board_pencil" or "pencil".
        const int type = onBoard ? kodec::ADD_BOARD_PENCIL_REQ : kodec::PENCIL_REQ;
        if (!c.sent) {
            EXPECT_FALSE(types.contains(type));
            EXPECT_FALSE(undoButton()->isEnabled());
        } else {
            const QJsonArray sent = requests(type, 1, since);
            ASSERT_EQ(sent.size(), 1);
            const QJsonObject body =
                sent.at(0).toObject().value(onBoard ? QStringLiteral("add_board_pencil") : QStringLiteral("pencil")).toObject();
            EXPECT_EQ(body.value(QStringLiteral("type")).toInt(), c.kind);
            if (onBoard) {
                EXPECT_EQ(body.value(QStringLiteral("board_id")).toInt(), mediator->whiteBoardId());
            } else {
                // The page entering showed: the room's current courseware, page 1.
                EXPECT_EQ(body.value(QStringLiteral("ppt_id")).toString(), QStringLiteral("ppt-501"));
                EXPECT_EQ(body.value(QStringLiteral("page_num")).toInt(), 1);
            }
            EXPECT_TRUE(undoButton()->isEnabled());
            // A new element leaves nothing to redo.
            EXPECT_FALSE(redoButton()->isEnabled());
        }
        // Run by hand so that the second board starts from a fresh room. SetUp also follows the
        // last round, because GoogleTest calls TearDown once more when the test ends.
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ElementsByKind,
                         ::testing::Values(KindCase{ElementEraser, nullptr, true}, KindCase{ElementPencil, nullptr, true},
                                           KindCase{ElementSolidLine, nullptr, true},
                                           KindCase{ElementSpray, nullptr, false},
                                           KindCase{ElementRectangle, nullptr, true},
                                           KindCase{ElementEllipse, nullptr, true}, KindCase{ElementArrow, nullptr, true},
                                           KindCase{ElementText, "F = m a", true}, KindCase{ElementText, "", false},
                                           KindCase{ElementClear, nullptr, false},
                                           KindCase{ElementDashedLine, nullptr, true}, KindCase{12, nullptr, false}));

// The board's id has to be on the element when it is cached, not just in the request, since the
// cache line keeps it in the ppt_id field.
TEST_F(MediatorDrawing, AWhiteboardElementCarriesTheBoardIdIntoThePageCache)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveBegun, DataSingleton::BoardWhiteboard);
    mediator->slot_sendDescribe(element(ElementPencil));
    // Undo becomes possible for the proxy once the service has answered, so the cache is not read
    // before that.
    ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->canUndo(); }, 5000)) << "the service's answer";
    proxy->resetPageList();
    // The key is made from the room's live id and board page 1, the page on which the element was
    // drawn.
    const QString key = pagecache::whiteboardPageKey(Mirrow::getInstance()->m_pJoinRoomInfo->live_id, 1);
    const QStringList lines = cacheLines(key);
    ASSERT_EQ(lines.size(), 1);
    // The second field is the element's ppt_id as hex: the board's id, "1".
    EXPECT_EQ(lines.at(0).split(QLatin1Char('#')).value(1), QStringLiteral("31"));
}

// Takes one stroke through its whole life: drawn, sent, undone, redone, and its history dropped by
// a page change. Undo and redo act on the surface when the service answers, not at the click.
TEST_F(MediatorDrawing, AStrokeDrawnWithTheMouseIsUndoneAndRedoneOneRequestAtATime)
{
    enter(QStringLiteral("1001"));
    // An element list still on its way could change the surface in the middle of the test, so the
    // page is settled first.
    showSettledPage(mediator->currentPptId(), mediator->currentPage());
    mediator->setInstrument(ElementPencil);
    ImageArea *surface = coursewareSurface();
    const int since = service().nextSeq();
    drag(surface, {{100, 100}, {150, 130}, {200, 160}, {260, 200}});
    const QJsonArray sent = requests(kodec::PENCIL_REQ, 1, since);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).toObject().value(QStringLiteral("pencil")).toObject().value(QStringLiteral("type")).toInt(),
              int(ElementPencil));
    // The path runs from (100, 100) to (260, 200); the rectangle adds 10 pixels on each side for
    // the width of the line.
    const QRect stroke(90, 90, 180, 120);
    ASSERT_GT(inkIn(surface->getImage(), stroke), 0);
    // The stroke can be undone only after the service has answered it; a click before that would
    // test something else.
    ASSERT_TRUE(testsupport::waitUntil([&] { return proxy->canUndo(); }, 5000));

    // Two clicks before the answer ask once.
    const int undoSince = service().nextSeq();
    QTest::mouseClick(undoButton(), Qt::LeftButton);
    // The waiting state is set within the click itself, which is what lets the second click be
    // dropped.
    EXPECT_TRUE(mediator->isUndoRedoWaiting());
    QTest::mouseClick(undoButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !mediator->isUndoRedoWaiting(); }, 5000));
    // Counted after the answer has come, so a second request sent by the second click would show
    // here.
    EXPECT_EQ(requestTypes(undoSince).count(kodec::PPT_PENCIL_UNDO_REQ), 1);
    EXPECT_EQ(inkIn(surface->getImage(), stroke), 0) << "the answer undoes the stroke";
    EXPECT_FALSE(undoButton()->isEnabled());
    EXPECT_TRUE(redoButton()->isEnabled());

    // A new starting number, so that only requests from the redo on are counted.
    const int redoSince = service().nextSeq();
    QTest::mouseClick(redoButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !mediator->isUndoRedoWaiting(); }, 5000));
    EXPECT_EQ(requestTypes(redoSince).count(kodec::PPT_PENCIL_REDO_REQ), 1);
    EXPECT_GT(inkIn(surface->getImage(), stroke), 0);
    EXPECT_TRUE(undoButton()->isEnabled());
    EXPECT_FALSE(redoButton()->isEnabled());

    // A page change forgets the history.
    mediator->slot_sendChangePptPage(mediator->currentPptId(), 2, 0);
    // Both are off as soon as the call returns, without waiting for the service.
    EXPECT_FALSE(undoButton()->isEnabled());
    EXPECT_FALSE(redoButton()->isEnabled());
}

// Class type 3, the open class, keeps the teacher's laser point to itself; the other two types
// send one "free" event for each point. The incoming side is checked once, in the fixture's usual
// class type.
TEST_F(MediatorDrawing, TheLaserPointGoesOutExceptInClassTypeThreeAndComesIn)
{
    for (const auto type : {GlobalEnum::ClassTypeOVN, GlobalEnum::ClassTypeOpen, GlobalEnum::ClassTypeOVS}) {
        SCOPED_TRACE(int(type));
        enter(QStringLiteral("1001"), type);
        const int since = service().nextSeq();
        emit coursewareSurface()->sig_sendLaserPen(QPoint(5000, 5000));
        // The events are drained first, so the 0 expected for the open class is not just an early
        // look.
        const QJsonArray frames = events("free", since);
        EXPECT_EQ(frames.size(), type == GlobalEnum::ClassTypeOpen ? 0 : 1);
        TearDown();
        SetUp();
    }

    // Another's laser point shows the marker at its place; the next element hides it.
    enter(QStringLiteral("1001"));
    const QString key = showSettledPage(QStringLiteral("ppt-501"), 1);
    control(QStringLiteral("laser"), {{QStringLiteral("x"), 5000}, {QStringLiteral("y"), 2500}});
    // The marker is tested for null first, as it need not exist before a point has arrived.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return coursewareSurface()->laserMarker() && coursewareSurface()->laserMarker()->isVisible(); }, 5000));
    studentDraws(QStringLiteral("ppt-501"), 1, {QJsonArray{600, 400}, QJsonArray{700, 450}});
    EXPECT_FALSE(coursewareSurface()->laserMarker()->isVisible());
    // The one line is the student's stroke; the laser point is not cached.
    EXPECT_EQ(cacheLines(key).size(), 1);
}

// The cache takes elements for any page of the courseware, the surface only those of the page
// shown. Page 3 is shown here and page 4 is not.
TEST_F(MediatorDrawing, AnothersElementIsCachedByItsPageAndDrawnOnlyOnTheShownOne)
{
    enter(QStringLiteral("1001"));
    ImageArea *surface = coursewareSurface();
    const QString shown = showSettledPage(QStringLiteral("ppt-501"), 3);
    // Page 4 is not opened in this test, so its key is worked out here the way the cache names its
    // pages.
    const QString other = pagecache::coursewarePageKey(Mirrow::getInstance()->m_pJoinRoomInfo->live_id,
                                                       QStringLiteral("ppt-501"), 4, 0);
    studentDraws(QStringLiteral("ppt-501"), 3, {QJsonArray{100, 100}, QJsonArray{300, 200}});
    studentDraws(QStringLiteral("ppt-501"), 4, {QJsonArray{600, 400}, QJsonArray{800, 500}});
    EXPECT_EQ(cacheLines(shown).size(), 1);
    EXPECT_EQ(cacheLines(other).size(), 1);
    // The surface has the shown page's size; the elements came at 1000 x 600.
    const double sx = surface->width() / 1000.0, sy = surface->height() / 600.0;
    EXPECT_GT(inkIn(surface->getImage(), QRect(100 * sx, 100 * sy, 200 * sx, 100 * sy).adjusted(-6, -6, 6, 6)), 0);
    // This is where page 4's line would lie if it had been drawn on page 3.
    EXPECT_EQ(inkIn(surface->getImage(), QRect(600 * sx, 400 * sy, 200 * sx, 100 * sy).adjusted(-6, -6, 6, 6)), 0);

    // A clear of the shown page empties it and its cache; the other page keeps its element.
    control(QStringLiteral("draw"), {{QStringLiteral("ppt_id"), QStringLiteral("ppt-501")},
                                     {QStringLiteral("page_num"), 3},
                                     {QStringLiteral("type"), int(ElementClear)}});
    drain();
    // The whole image is searched here, so ink left outside the line's rectangle would be found as
    // well.
    EXPECT_EQ(inkIn(surface->getImage(), surface->getImage().rect()), 0);
    EXPECT_TRUE(cacheLines(shown).isEmpty());
    EXPECT_EQ(cacheLines(other).size(), 1);
}

// A clear inside a list works like one drawn live: what stands before it is dropped. The clear
// itself is not cached either, so four elements leave one line.
TEST_F(MediatorDrawing, AListWithAClearKeepsOnlyWhatFollowsIt)
{
    enter(QStringLiteral("1001"));
    const QString key = showSettledPage(QStringLiteral("ppt-502"), 2);
    PenList list;
    for (int kind : {ElementPencil, ElementRectangle, ElementClear, ElementArrow}) {
        board_struct *e = element(kind);
        e->ppt_id = QStringLiteral("ppt-502");
        e->page_num = 2;
        // Read before the append, so the ids run 1, 2, 3, 4 in list order.
        e->pencil_id = list.pens.size() + 1;
        list.pens.append(e);
    }
    // The answer is handed over as a notification with a list made here; the service has no part
    // in it.
    send("GET_PENCIL_LIST_RES", &list);
    const QStringList lines = cacheLines(key);
    ASSERT_EQ(lines.size(), 1) << "the clear dropped the two before it";
    // The first field is the kind as hex: the arrow, "8".
    EXPECT_EQ(lines.at(0).split(QLatin1Char('#')).value(0), QStringLiteral("38"));
}

// A cleared page sets off a snapshot only when one is due. Taking it starts the interval again, so
// of two clears in a row the second takes none.
TEST_F(MediatorDrawing, APageSnapshotIsUploadedAtMostOnceInFiveSeconds)
{
    enter(QStringLiteral("1001"));
    const int since = service().nextSeq();
    send("clear_res");
    EXPECT_TRUE(events("screenshot", since).isEmpty()) << "the first only starts the clock";
    // The limit of 8 seconds leaves room over the interval of five.
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->isPageShotDue(); }, 8000));
    send("clear_res");
    // Comes right after the first, while the new interval has only begun.
    send("clear_res");
    const QJsonArray shots = service().waitEvents({{QStringLiteral("event"), QStringLiteral("screenshot")}}, 1, since);
    ASSERT_EQ(shots.size(), 1);
    EXPECT_TRUE(shots.at(0).toObject().value(QStringLiteral("is_auto_screen")).toBool());
    EXPECT_FALSE(mediator->isPageShotDue());
    // Asked again after a drain, so a late second snapshot would be counted. One snapshot means
    // one uploaded file.
    EXPECT_EQ(events("screenshot", since).size(), 1);
    EXPECT_EQ(events("common_file_upload", since).size(), 1);
}

// The two ways of taking a screenshot, told apart by the size of the picture they leave on the
// clipboard.
struct ShotCase
{
    bool hideOtherWidgets;
    QSize picture; // the clipboard's; empty for the courseware window's size
};

class ScreenShots : public MediatorDrawing, public ::testing::WithParamInterface<ShotCase>
{
};

// While one screenshot runs, a second request is dropped, not queued. When it is done, the picture
// is on the clipboard, the service has been told and the result badge shows for a short time.
TEST_P(ScreenShots, OneAtATimeUploadedAndTold)
{
    const ShotCase c = GetParam();
    enter(QStringLiteral("1001"));
    // Its 200 x 100 pixels are the size expected when the other widgets are not hidden.
    DataSingleton::Instance()->setRectScreenRecording(QRect(10, 10, 200, 100));
    // A picture left by an earlier test would otherwise be taken for this one's.
    QGuiApplication::clipboard()->clear();
    const int since = service().nextSeq();
    notify::ScreenShotRequest first{c.hideOtherWidgets, false, {}};
    // Has the opposite flag, so the size of the clipboard's picture shows which of the two
    // requests was carried out.
    notify::ScreenShotRequest second{!c.hideOtherWidgets, false, {}};
    send("do_screen_shot", &first);
    EXPECT_TRUE(mediator->isScreenShotRunning());
    send("do_screen_shot", &second); // refused while the first runs
    const QJsonArray shots = service().waitEvents({{QStringLiteral("event"), QStringLiteral("screenshot")}}, 1, since);
    ASSERT_EQ(shots.size(), 1);
    // Tells a requested screenshot from the page snapshots, which the mediator sends by itself
    // with this flag set.
    EXPECT_FALSE(shots.at(0).toObject().value(QStringLiteral("is_auto_screen")).toBool());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), c.picture.isEmpty() ? window()->size() : c.picture)
        << "the first request's picture";
    EXPECT_FALSE(mediator->isScreenShotRunning());

    auto *badge = views->widget<ScreenShootResult>(ModuleId::ScreenShotResult);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(badge->result());
    // The badge goes away without a click.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !badge->isVisible(); }, 3000));
    // Looked at once more at the end, when a request kept for later would have had time to run.
    EXPECT_EQ(events("screenshot", since).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenShots,
                         ::testing::Values(ShotCase{true, QSize()}, ShotCase{false, QSize(200, 100)}));

} // namespace

namespace {

class TeachingAreaPictures : public MediatorDrawing
{
protected:
    // GoogleTest calls only the most derived SetUpTestSuite, which hides the base's, so the base's
    // is called here by hand. The hosts are set once for the suite, before a room is entered.
    static void SetUpTestSuite()
    {
        MediatorDrawing::SetUpTestSuite();
        pagetest::PageTest::useServiceCoursewareHosts();
    }
};

} // namespace

// Makes one picture for each of the two class types and a sheet with both. The checks only make
// sure that the page and the marker are showing and the files are written; the look is left to a
// person.
TEST_F(TeachingAreaPictures, DrawingOnTheCoursewareInClassTypesOneAndTwo)
{
    // Installed before a room is entered, so that the widgets are made with the English texts. It
    // stays for both rounds.
    gallery::Translation translation(QStringLiteral("tavora_en_US"));
    ASSERT_TRUE(translation.loaded());
    gallery::Sheet sheet(QStringLiteral("Drawing on the courseware"), 1320);
    for (const auto type : {GlobalEnum::ClassTypeOVN, GlobalEnum::ClassTypeOVS}) {
        SCOPED_TRACE(int(type));
        enter(QStringLiteral("1001"), type);
        ASSERT_TRUE(pagetest::showsViewerCard(window())) << "the viewer page did not show";
        layOutTeachingArea();
        // The teacher's pencil stroke with the mouse, a student's arrow and laser point.
        mediator->setInstrument(ElementPencil);
        QVector<QPoint> wave;
        // One full sine wave in 41 points, from x = 180 to 660 around y = 430. At i = 10 it is at
        // (300, 460), at i = 30 at (540, 400).
        for (int i = 0; i <= 40; ++i)
            wave << QPoint(180 + i * 12, 430 + int(30 * std::sin(i / 40.0 * 2 * M_PI)));
        drag(coursewareSurface(), wave);
        // The surface's own size is sent with the arrow, so its points are pixels of the surface
        // and are not scaled.
        control(QStringLiteral("draw"), {{QStringLiteral("user_id"), QStringLiteral("2001")},
                                         {QStringLiteral("type"), int(ElementArrow)},
                                         {QStringLiteral("ppt_id"), QStringLiteral("ppt-501")},
                                         {QStringLiteral("page_num"), 1},
                                         {QStringLiteral("color"), QStringLiteral("#1e88e5")},
                                         {QStringLiteral("width"), coursewareSurface()->width()},
                                         {QStringLiteral("height"), coursewareSurface()->height()},
                                         {QStringLiteral("points"), QJsonArray{QJsonArray{760, 400}, QJsonArray{600, 300}}}});
        drain();
        control(QStringLiteral("laser"), {{QStringLiteral("x"), 7400}, {QStringLiteral("y"), 7000}});
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return coursewareSurface()->laserMarker() && coursewareSurface()->laserMarker()->isVisible(); }));
        testsupport::waitUntil([] { return false; }, 800); // the marker's move and the strokes painted
        // Grabs the whole top window, so the bars around the courseware are in the picture. It is
        // saved at full size, and the sheet gets a copy 640 wide.
        const QPixmap area = topWidget.grab();
        const char *name = type == GlobalEnum::ClassTypeOVN ? "tavora-teaching-area-drawing-1" : "tavora-teaching-area-drawing-2";
        EXPECT_FALSE(gallery::save(QString::fromLatin1(name), area).isEmpty());
        sheet.add(type == GlobalEnum::ClassTypeOVN
                      ? QStringLiteral("Class type 1: the teacher's pencil, a student's arrow and laser point")
                      : QStringLiteral("Class type 2 (six seats): the same on the six-seat bars"),
                  area.scaledToWidth(640, Qt::SmoothTransformation));
        // The second class type needs a fresh room; the sheet and the translation live outside the
        // loop and are kept.
        TearDown();
        SetUp();
    }
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-teaching-area-drawing"), sheet.finish()).isEmpty());
}
