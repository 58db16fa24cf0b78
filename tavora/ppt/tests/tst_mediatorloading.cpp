// The courseware mediator loading the room's catalogues on entering, as the classroom service
// answers them: the current courseware inside and outside the list, the whiteboard of class types
// 1 and 3 without courseware, the six-seat class's empty page, interactive courseware current or
// in use, the media catalogue and courseware opened from the cloud disk; and the page-change
// request with the catalogues loaded.
#include "pagetestsupport.h"

#include "pptproxy.h"

#include <ppt/coursewareaddress.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptnotifications.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/pptthumbviewbtn.h>

#include <app/moduleids.h>
#include <app/notify.h>
#include <corekit/clickablelabel.h>
#include <corekit/totalcommon.h>

#include <testsupport/reportlog.h>

#include <msg_type.pb.h>

#include <gtest/gtest.h>

using pagetest::PageTest;

namespace {

// Fixture for a room whose answers are set before it is entered. The mediator loads the catalogues
// while entering, so setPpts(), setCurrent(), setCoursewareConfig() and control("set_room") have
// to come before enter(); the checks then read the mediator through state() and the views through
// view(). A test that sets no current courseware gets ppt-501 on page 1, which the cloud disk and
// assistant tests rely on.
class PptLoading : public PageTest
{
protected:
    // Looks up the first ClickableLabel below the publish view. A missing view or label counts as
    // disabled, so only a true result proves that the button was found.
    bool publishEnabled() const
    {
        auto *publish = view<PPTPublishQuesWid>(ModuleId::PublishQuestion);
        const ClickableLabel *button = publish ? publish->findChild<ClickableLabel *>() : nullptr;
        return button && button->isEnabled();
    }
    // Same lookup on the thumbnail toggle, with the same result for a missing view or label:
    // false.
    bool thumbnailButtonEnabled() const
    {
        auto *toggle = view<PPTThumbViewBtn>(ModuleId::ThumbnailToggle);
        const ClickableLabel *button = toggle ? toggle->findChild<ClickableLabel *>() : nullptr;
        return button && button->isEnabled();
    }
    // A room with no courseware at all: no list, no current one, no interactive one.
    void setNoCourseware()
    {
        // The list, the current courseware and the interactive configuration have to go together.
        // If the configuration stayed, emptying the current one would not be enough: the
        // interactive courseware in use, cw-71, would become current on entering.
        setPpts({});
        setCurrent({{"current_id", ""}, {"current_name", ""}, {"current_page_count", 0}});
        setCoursewareConfig({});
    }
};

// Page 4 and step 1 differ from the page 1 and step 0 that an entry of the list starts with, so a
// test can tell whether a value came from the current courseware's answer or from the list.
const QJsonObject NewtonOnPage4{{"current_id", "ppt-502"},      {"current_name", "Newton's laws"},
                                {"current_page", 4},            {"current_step", 1},
                                {"current_page_count", 8},      {"current_width", 1024},
                                {"current_height", 768}};

} // namespace

// The current id is also an entry of the list, so the answer's page, step and size have to end up
// in that list entry and not in a second record. The test follows the values from the mediator's
// state through its maps to the window, the drawing surface, the labels and the bars.
TEST_F(PptLoading, TheCurrentCoursewareOfTheListIsShownOnItsPage)
{
    setCurrent(NewtonOnPage4);
    enter(QStringLiteral("1001"));

    const PPTMediatorTestAccess s = state();
    EXPECT_EQ(s.currentPptId(), QStringLiteral("ppt-502"));
    EXPECT_EQ(s.page(), 4);
    EXPECT_EQ(s.step(), 1);
    EXPECT_EQ(s.pageCount(), 8);
    EXPECT_FALSE(s.interactive());
    // The service's own courseware host gives way to the courseware domain of the settings.
    EXPECT_EQ(s.baseUrl(), rewrittenBase());

    // Every courseware of the list on page 1, the current one where the answer says.
    ASSERT_EQ(s.pptInfos().keys(), (QStringList{"ppt-501", "ppt-502"}));
    // value() gives a default record for a missing key, so the key check before it has to stop the
    // test; otherwise the comparisons below would fail on default values and hide the real cause.
    const ppt forces = s.pptInfos().value(QStringLiteral("ppt-501"));
    // Page, step, page count, width and height in one comparison, so a failure prints the whole
    // record. ppt-501 is not current and therefore stays at page 1, step 0.
    EXPECT_EQ(QList<int>({forces.page_num, forces.step, forces.page_count, forces.width, forces.height}),
              QList<int>({1, 0, 15, 1280, 720}));
    const ppt newton = s.pptInfos().value(QStringLiteral("ppt-502"));
    EXPECT_EQ(QList<int>({newton.page_num, newton.step, newton.page_count, newton.width, newton.height}),
              QList<int>({4, 1, 8, 1024, 768}));
    EXPECT_EQ(s.sizes().value(QStringLiteral("ppt-502")), QSize(1024, 768));
    // The cloud map is for ids outside the list; ppt-502 is in the list, so nothing may be added
    // here.
    EXPECT_TRUE(s.cloudPptInfos().isEmpty());
    // The shared name table is filled for list entries that are not current as well, which is why
    // ppt-501 is looked up and not ppt-502.
    EXPECT_EQ(DataSingleton::Instance()->getPptNameInfo().value(QStringLiteral("ppt-501")),
              QStringLiteral("Forces and motion"));

    // The window loads the viewer page; the surface draws on the page; the views follow.
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardCourseware);
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-502")));
    // The surface's key is built from the id and the page without the step: step 1 is current
    // here, yet the key is that of page 4 alone.
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("ppt-502"), 4));
    // A label reads id@page/step/inner index: ppt-502@4/1/0 is page 4, step 1, inner index 0. The
    // board's label comes first.
    EXPECT_EQ(labels(), (QStringList{"board", "ppt-502@4/1/0"}));
    EXPECT_EQ(currentLabel(), QStringLiteral("ppt-502@4/1/0"));
    EXPECT_TRUE(pageButtonsEnabled());
    auto *go = view<PPTGoIndexToolBar>(ModuleId::GoToPageBar);
    // The bar's text starts with a slash and the count; the prefix check leaves open what follows
    // the number.
    EXPECT_TRUE(barCount(go).startsWith(QLatin1String("/ 8")));
    EXPECT_EQ(barEntry(go), QStringLiteral("4"));
    // Classic courseware has no question page, so there is nothing to publish and no question
    // index to show.
    EXPECT_FALSE(publishEnabled());
    EXPECT_FALSE(view<PPTInteractiveQuestionIndexWidget>(ModuleId::InteractiveQuestionIndex)->isVisible());
}

// The counterpart of the test above: the id is missing from the list, so the answer is the one
// source of its name, page, step, count and size, and the mediator has to keep a record of its own
// for it.
TEST_F(PptLoading, ACurrentCoursewareOutsideTheListIsKeptWithTheAnswersPageAndSize)
{
    // An id that is not a plain path segment: its address holds it percent-encoded.
    const QString id = QStringLiteral("disk 9/b");
    setCurrent({{"current_id", id}, {"current_name", "Optics"}, {"current_page", 3}, {"current_step", 2},
                {"current_page_count", 6}, {"current_width", 800}, {"current_height", 600}});
    enter(QStringLiteral("1001"));

    const PPTMediatorTestAccess s = state();
    EXPECT_EQ(s.currentPptId(), id);
    // The list's map has to stay as the service gave it; the record goes to the cloud map, where
    // the page-change request can find it later.
    EXPECT_FALSE(s.pptInfos().contains(id));
    ASSERT_TRUE(s.cloudPptInfos().contains(id));
    const ppt disk = s.cloudPptInfos().value(id);
    EXPECT_EQ(disk.ppt_name, QStringLiteral("Optics"));
    EXPECT_EQ(QList<int>({disk.page_num, disk.step, disk.page_count, disk.width, disk.height}),
              QList<int>({3, 2, 6, 800, 600}));
    EXPECT_EQ(s.sizes().value(id), QSize(800, 600));
    // The id appears twice in the address, as folder and as file name, and is encoded in both: the
    // space becomes %20 and the slash %2F. A bare slash would split the id into two path segments.
    EXPECT_EQ(window()->requestedUrl(), rewrittenBase() + QStringLiteral("/disk%209%2Fb/disk%209%2Fb.html"));
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(id, 3));
    // Labels and page keys hold the raw id; the encoding belongs to the address alone.
    EXPECT_EQ(labels(), (QStringList{"board", "disk 9/b@3/2/0"}));
}

// The counterpart of the rewritten base: the host is replaced for the service's own courseware
// address, while an address elsewhere goes into state and window unchanged.
TEST_F(PptLoading, ABaseAddressOfAnotherHostStaysAsItIs)
{
    // The room has to be changed before entering, as the base address is taken over then. ppt-501,
    // current by default, gives the rest of the expected address.
    control(QStringLiteral("set_room"), {{"ppt_base_url", "https://cdn.example.org/decks"}});
    enter(QStringLiteral("1001"));
    EXPECT_EQ(state().baseUrl(), QStringLiteral("https://cdn.example.org/decks"));
    EXPECT_EQ(window()->requestedUrl(), QStringLiteral("https://cdn.example.org/decks/ppt-501/ppt-501.html"));
}

// Adds a class type as parameter to the fixture above, so the same whiteboard test runs for more
// than one type while keeping the fixture's helpers.
class PptLoadingByClassType : public PptLoading, public ::testing::WithParamInterface<GlobalEnum::ClassType>
{
};

// With nothing to show, these class types fall back to board 1, and the bars, which otherwise
// count courseware pages, count boards instead.
TEST_P(PptLoadingByClassType, WithoutCoursewareTheClassTeachesOnTheWhiteboard)
{
    setNoCourseware();
    enter(QStringLiteral("1001"), GetParam());

    // QString() compares equal to any empty string, so the check holds whether the id is null or
    // merely empty.
    EXPECT_EQ(state().currentPptId(), QString());
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
    // Stops the test on a null surface, because the next lines dereference it.
    ASSERT_NE(whiteboardSurface(), nullptr);
    // isVisibleTo() asks whether the surface would show if the window were shown, so the result
    // does not depend on the window being on the screen.
    EXPECT_TRUE(whiteboardSurface()->isVisibleTo(window()));
    EXPECT_EQ(whiteboardSurface()->pageKey(), boardKey(1));
    // The go-to-page bar counts the boards; the page bar turns them.
    auto *go = view<PPTGoIndexToolBar>(ModuleId::GoToPageBar);
    // 50 is the number of boards, the same limit the go-to-page bar keeps to on the whiteboard.
    // The streamed text shows the actual label on failure.
    EXPECT_TRUE(barCount(go).startsWith(QLatin1String("/ 50"))) << barCount(go).toStdString();
    EXPECT_EQ(barEntry(go), QStringLiteral("1"));
    EXPECT_TRUE(go->findChild<ClickableLabel *>()->isEnabled());
    EXPECT_TRUE(pageButtonsEnabled());
    // Just the board's label: without a current courseware no second label is added, and the
    // thumbnails and their button stay out of use.
    EXPECT_EQ(labels(), QStringList{"board"});
    EXPECT_FALSE(view<CPptThumbnailView>(ModuleId::PageThumbnails)->isVisible());
    EXPECT_FALSE(thumbnailButtonEnabled());
}

// Runs the test once per value. The six-seat type, ClassTypeOVS, is left out because it shows an
// empty page instead of the whiteboard, as the next test checks.
INSTANTIATE_TEST_SUITE_P(OneAndThree, PptLoadingByClassType,
                         ::testing::Values(GlobalEnum::ClassTypeOVN, GlobalEnum::ClassTypeOpen));

// Same empty room as for the other class types, but this type keeps the courseware area and loads
// a local page into it.
TEST_F(PptLoading, TheSixSeatClassWithoutCoursewareShowsTheEmptyPage)
{
    setNoCourseware();
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVS);

    EXPECT_EQ(window()->requestedUrl(), totalcommon::applicationFolder() + QStringLiteral("/default.html"));
    // The status stays on courseware although there is none; switching to the whiteboard here
    // would be the behaviour of the other types.
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardCourseware);
    EXPECT_FALSE(pageButtonsEnabled());
    // In this class type the count is read from the page bar and not from the go-to-page bar. Zero
    // pages goes with the disabled page buttons.
    EXPECT_TRUE(barCount(pageBar()).startsWith(QLatin1String("/ 0")));
    // No courseware label in class type 2 without a current courseware.
    EXPECT_TRUE(labels().isEmpty());
}

// The same answer as in the first test, entered as the six-seat class: the window and the surface
// get the same page, and the page bar carries both the count 8 and the entry 4.
TEST_F(PptLoading, TheSixSeatClassShowsItsCoursewarePageOnThePageBar)
{
    setCurrent(NewtonOnPage4);
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVS);

    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-502")));
    EXPECT_TRUE(pageButtonsEnabled());
    EXPECT_TRUE(barCount(pageBar()).startsWith(QLatin1String("/ 8")));
    EXPECT_EQ(barEntry(pageBar()), QStringLiteral("4"));
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("ppt-502"), 4));
}

TEST_F(PptLoading, ACurrentInteractiveCoursewareShowsItsQuestionPage)
{
    // Type 1 marks the courseware as interactive. The answer gives no step, so the label below
    // shows 0 for it, and the inner index 1 points at the second question of page 2.
    setCurrent({{"current_id", "cw-71"}, {"current_name", "Forces quiz"}, {"current_ppt_type", 1},
                {"current_page", 2}, {"current_inner_index", 1}, {"current_page_count", 3}});
    // Taken before entering, because the script that selects the question runs while the room
    // loads.
    const qint64 mark = reportlog::mark();
    enter(QStringLiteral("1001"));

    const PPTMediatorTestAccess s = state();
    // Interactive courseware brings its own base address in its record; the mediator has to use
    // that one in place of the room's base for classic courseware.
    const QString base = s.coursewareInfos().value(QStringLiteral("cw-71")).base_url;
    EXPECT_TRUE(s.interactive());
    EXPECT_EQ(s.curCoursewareId(), QStringLiteral("cw-71"));
    EXPECT_EQ(s.baseUrl(), base);
    EXPECT_EQ(s.page(), 2);
    // Only pages with questions are in the map, so pages 1 and 3 have no entry and page 2 is the
    // one that shows the index buttons and allows publishing.
    EXPECT_EQ(s.questionPages(), (QMap<int, QString>{{2, QStringLiteral("single")}}));
    // Two questions on page 2: the index buttons show and the answer's inner index is selected.
    auto *index = view<PPTInteractiveQuestionIndexWidget>(ModuleId::InteractiveQuestionIndex);
    EXPECT_TRUE(index->isVisible());
    EXPECT_EQ(index->questionCount(), 2);
    // The inner index counts from 0: of the two questions, 1 is the second. Exactly one script is
    // expected, so a repeated selection would fail the check too.
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_innerGotoIndex")),
              QStringList{"webCourseware.innerGotoIndex(1)"});
    EXPECT_EQ(s.innerIndex(), 1);
    EXPECT_TRUE(publishEnabled()) << "a question page while the class runs";
    EXPECT_TRUE(view<CPptThumbnailView>(ModuleId::PageThumbnails)->isVisible());
    EXPECT_EQ(window()->requestedUrl(), coursewareaddress::pageUrl(base, QStringLiteral("cw-71")));
    // For interactive courseware the key also holds the inner index, so each question of a page
    // has a drawing page of its own.
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("cw-71"), 2, 1));
    EXPECT_EQ(labels(), (QStringList{"board", "cw-71@2/0/1"}));
}

// Only the current courseware is emptied; the list and the interactive configuration stay. The
// choice falls on cw-71, in use, and not on ppt-501 or ppt-502 from the list.
TEST_F(PptLoading, WithoutACurrentCoursewareTheInteractiveOneInUseBecomesCurrent)
{
    setCurrent({{"current_id", ""}, {"current_name", ""}, {"current_page", 1}, {"current_page_count", 0}});
    enter(QStringLiteral("1001"));

    const PPTMediatorTestAccess s = state();
    EXPECT_EQ(s.currentPptId(), QStringLiteral("cw-71"));
    EXPECT_TRUE(s.interactive());
    EXPECT_EQ(s.page(), 1);
    // The answer said 0 pages, so the 3 has to come from the interactive courseware's own record.
    EXPECT_EQ(s.pageCount(), 3);
    EXPECT_EQ(labels(), (QStringList{"board", "cw-71@1/0/0"}));
    // Page 1 has no question.
    EXPECT_FALSE(view<PPTInteractiveQuestionIndexWidget>(ModuleId::InteractiveQuestionIndex)->isVisible());
    EXPECT_FALSE(publishEnabled());
}

// The audio and video records are checked for complete addresses, since a relative path from the
// catalogue could not be played or shown as it stands.
TEST_F(PptLoading, TheMediaCatalogueKeepsFullAddressesAndTheFirstVideoThumbnail)
{
    // Asked for on entering.
    enter(QStringLiteral("1001"));
    const PPTMediatorTestAccess s = state();
    // A missing key would give an empty record through value(), so the test stops here with the
    // clearer message.
    ASSERT_TRUE(s.audioInfos().contains(QStringLiteral("a-118")));
    EXPECT_EQ(s.audioInfos().value(QStringLiteral("a-118")).audio_src, QStringLiteral("https://media.classroom.local/a-118.mp3"));
    ASSERT_TRUE(s.videoInfos().contains(QStringLiteral("v-301")));
    const video falling = s.videoInfos().value(QStringLiteral("v-301"));
    EXPECT_EQ(falling.video_name, QStringLiteral("Falling objects"));
    // The two qualities are kept in separate fields; the addresses differ only in the file name,
    // so mixing them up shows here.
    EXPECT_EQ(falling.video_src_high, QStringLiteral("https://media.classroom.local/v-301/high.mp4"));
    EXPECT_EQ(falling.video_src_low, QStringLiteral("https://media.classroom.local/v-301/low.mp4"));
    // The covers on the service's own host, as it serves them.
    EXPECT_EQ(falling.img_relative_path, service().httpsUrl(QStringLiteral("/media-thumbs/v-301/thumbs/_1.jpg")));
}

// Without an id there is no record to open, so the notification has to end in one flag record,
// with no request and no change of the current courseware.
TEST_F(PptLoading, ACloudDiskCoursewareWithoutIdIsOnlyReported)
{
    enter(QStringLiteral("1001"));
    // Both marks are taken after entering, so the records and requests of entering itself are not
    // counted.
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    changePptPage change;
    // ppt_id is left unset on purpose; name and page count are filled in so that the empty id is
    // the one reason to refuse.
    change.ppt_name = QStringLiteral("No id");
    change.page_count = 4;
    send("change_ppt_from_cloud_disk", &change);

    const QList<QJsonObject> flags = records(mark, QStringLiteral("FLAG"), QStringLiteral("PPTMediator::handleNotification"));
    // Has to stop the test on a wrong count, as first() needs a list that is not empty.
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(flags.first().value(QStringLiteral("notify_name")).toString(), QStringLiteral("change_ppt_from_cloud_disk"));
    EXPECT_EQ(flags.first().value(QStringLiteral("error")).toString(), QStringLiteral("pptid is empty"));
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    EXPECT_EQ(state().currentPptId(), QStringLiteral("ppt-501"));
}

// The id is in no catalogue, so there is no earlier position to return to: the request starts at
// page 1, step 0, and takes name, count and size from the notification.
TEST_F(PptLoading, ANewCloudDiskCoursewareOpensOnItsFirstPage)
{
    enter(QStringLiteral("1001"));
    const int since = service().nextSeq();
    changePptPage change;
    change.ppt_id = QStringLiteral("disk-7");
    change.ppt_name = QStringLiteral("Optics");
    change.page_count = 9;
    change.width = 800;
    change.height = 600;
    send("change_ppt_from_cloud_disk", &change);

    const QJsonObject sent = pageChangeSent(since);
    // The number in the request has to be the one the mediator holds, so that the two stay in
    // step.
    EXPECT_EQ(sent.value(QStringLiteral("msg_no")).toString(), mediator->msgNo());
    const QJsonObject page = changeIn(sent);
    EXPECT_EQ(page.value(QStringLiteral("ppt_id")).toString(), QStringLiteral("disk-7"));
    // The notification sets neither page nor step; the mediator fills in the first page itself.
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 1);
    EXPECT_EQ(page.value(QStringLiteral("page_step")).toInt(), 0);
    EXPECT_EQ(page.value(QStringLiteral("page_count")).toInt(), 9);
    EXPECT_EQ(page.value(QStringLiteral("original_width")).toInt(), 800);
    EXPECT_EQ(page.value(QStringLiteral("ppt_name")).toString(), QStringLiteral("Optics"));
    // The checks above look at the request; those below look at the mediator and the views once
    // the service's answer has been handled.
    settle(2);

    const PPTMediatorTestAccess s = state();
    EXPECT_EQ(s.currentPptId(), QStringLiteral("disk-7"));
    EXPECT_EQ(s.page(), 1);
    EXPECT_EQ(s.pageCount(), 9);
    // Kept in the cloud map like a current courseware outside the list, so later page changes find
    // its name and size.
    EXPECT_TRUE(s.cloudPptInfos().contains(QStringLiteral("disk-7")));
    EXPECT_EQ(s.sizes().value(QStringLiteral("disk-7")), QSize(800, 600));
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("disk-7")));
    auto *go = view<PPTGoIndexToolBar>(ModuleId::GoToPageBar);
    EXPECT_TRUE(barCount(go).startsWith(QLatin1String("/ 9")));
    EXPECT_EQ(barEntry(go), QStringLiteral("1"));
    // Opening a second courseware adds a label behind the one of ppt-501, which stays; the new
    // label becomes the current one.
    EXPECT_EQ(labels(), (QStringList{"board", "ppt-501@1/0/0", "disk-7@1/0/0"}));
    EXPECT_EQ(currentLabel(), QStringLiteral("disk-7@1/0/0"));
    EXPECT_TRUE(view<CPptThumbnailView>(ModuleId::PageThumbnails)->isCollapsed());
}

// The counterpart of the test above: the id is known, so the page and step held for it win over a
// start at page 1.
TEST_F(PptLoading, ACloudDiskCoursewareOfTheListOpensWhereItWasLeft)
{
    setCurrent(NewtonOnPage4);
    enter(QStringLiteral("1001"));
    const int since = service().nextSeq();
    changePptPage change;
    change.ppt_id = QStringLiteral("ppt-502");
    change.ppt_name = QStringLiteral("Newton's laws");
    change.page_count = 8;
    // The notification carries no size, so the 1024 by 768 expected in the request can only come
    // from the record the mediator already holds.
    send("change_ppt_from_cloud_disk", &change);

    const QJsonObject page = changeIn(pageChangeSent(since));
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 4);
    EXPECT_EQ(page.value(QStringLiteral("page_step")).toInt(), 1);
    EXPECT_EQ(page.value(QStringLiteral("original_width")).toInt(), 1024);
    EXPECT_EQ(page.value(QStringLiteral("original_height")).toInt(), 768);
    settle(2);
    // The answer moves the page there.
    EXPECT_EQ(state().page(), 4);
    EXPECT_EQ(state().step(), 1);
    // A courseware of the list opened from the cloud disk keeps its list entry; no second record
    // is made for it.
    EXPECT_TRUE(state().cloudPptInfos().isEmpty());
}

// The page-change request takes its record from whichever catalogue holds the id.
TEST_F(PptLoading, PageChangesGoWithTheCataloguesRecord)
{
    // Makes disk-3 current although the list lacks it, so that on entering each of the three
    // catalogues holds one of the ids used below.
    setCurrent({{"current_id", "disk-3"}, {"current_name", "Waves"}, {"current_page", 1}, {"current_page_count", 5},
                {"current_width", 640}, {"current_height", 480}});
    enter(QStringLiteral("1001"));

    struct Case
    {
        const char *id;
        int width, height, pageCount;
        const char *name;
        int innerIndex, pptType;
    };
    // The expected size, count, name and type of each record. The slot is given none of these, so
    // a record taken from the wrong catalogue shows up as a wrong number.
    const Case cases[] = {
        {"ppt-502", 1024, 768, 8, "Newton's laws", 0, 0}, // the room's list
        {"disk-3", 640, 480, 5, "Waves", 0, 0},           // kept from the answer's current courseware
        {"cw-71", 400, 300, 3, "Forces quiz", 0, 1},      // web courseware: the fixed size
    };
    for (const Case &c : cases) {
        // Names the courseware in the message when a check of this round fails.
        SCOPED_TRACE(c.id);
        // Taken anew in each round, so that the request found below is this round's and not the
        // one of the courseware before.
        const int since = service().nextSeq();
        mediator->slot_sendChangePptPage(QString::fromLatin1(c.id), 2, 1, QString());
        const QJsonObject sent = pageChangeSent(since);
        EXPECT_EQ(sent.value(QStringLiteral("msg_no")).toString(), mediator->msgNo());
        const QJsonObject page = changeIn(sent);
        EXPECT_EQ(page.value(QStringLiteral("ppt_id")).toString(), QLatin1String(c.id));
        EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 2);
        EXPECT_EQ(page.value(QStringLiteral("page_step")).toInt(), 1);
        EXPECT_EQ(page.value(QStringLiteral("original_width")).toInt(), c.width);
        EXPECT_EQ(page.value(QStringLiteral("original_height")).toInt(), c.height);
        EXPECT_EQ(page.value(QStringLiteral("page_count")).toInt(), c.pageCount);
        EXPECT_EQ(page.value(QStringLiteral("ppt_name")).toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(page.value(QStringLiteral("ppt_type")).toInt(), c.pptType);
        // Lets the answer arrive before the next round begins, so it does not mix with the next
        // request.
        settle(2);
    }

    // An id of no catalogue is not sent.
    int since = service().nextSeq();
    // Without a record there is no size, count or name to send, so the mediator drops the change.
    mediator->slot_sendChangePptPage(QStringLiteral("nowhere"), 2, 0, QString());
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
}

// User 1002 enters the same room as an assistant. ppt-501 is a known id and would be sent for user
// 1001, so it is the role that stops the request.
TEST_F(PptLoading, AnAssistantSendsNoPageChange)
{
    enter(QStringLiteral("1002"));
    const int since = service().nextSeq();
    mediator->slot_sendChangePptPage(QStringLiteral("ppt-501"), 2, 0, QString());
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    // The page does not move locally either; the assistant's window stays where the room is.
    EXPECT_EQ(state().page(), 1);
}
