// The courseware mediator keeping its page in step with the classroom service: the answer to its
// own page change against another message number, students following the teacher's page (the
// service plays the teacher), teachers ignoring the broadcasts, the step answer, the whiteboard
// switch with its page snapshot, the page sent again when the class begins, and the live status
// by role.
#include "pagetestsupport.h"

#include "pptproxy.h"

#include <ppt/cpptthumbnailview.h>
#include <ppt/pptwindow.h>
#include <ppt/teatempleavetipwidget.h>

#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptpublishqueswid.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>

#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <gtest/gtest.h>

using pagetest::PageTest;

namespace {

// The current-courseware record for the class-begin test. It goes to setCurrent before enter, and
// the page change sent at the class begin is expected to carry the same values back: ppt-502, page
// 4, step 1, 8 pages, 1024 by 768.
const QJsonObject NewtonOnPage4{{"current_id", "ppt-502"},  {"current_name", "Newton's laws"},
                                {"current_page", 4},        {"current_step", 1},
                                {"current_page_count", 8},  {"current_width", 1024},
                                {"current_height", 768}};
// Interactive courseware, marked by current_ppt_type 1. It gives an inner index but no width or
// height, so a page change made from it shows where the fixed 400 by 300 comes from. Page 2 holds
// a question, which lets the live status test start with publishing enabled.
const QJsonObject QuizOnPage2{{"current_id", "cw-71"},     {"current_name", "Forces quiz"}, {"current_ppt_type", 1},
                              {"current_page", 2},         {"current_inner_index", 1},      {"current_page_count", 3}};

// A test first enters the room under a user id: 1001 is the teacher, 1002 the assistant, 2001 a
// student. It then takes a mark or sequence number, acts, settles, and only then reads the
// mediator through state(). A mark taken after the action could miss what the action caused.
class PptSync : public PageTest
{
protected:
    // The service plays a member turning the page or switching the board; its broadcast has been
    // taken once this returns.
    void teacherTurns(const QJsonObject &args)
    {
        // Arguments without a user_id stand for the teacher's own turn. A test in which the
        // teacher is the one listening passes user_id 1002, so that the page is turned by somebody
        // else.
        control(QStringLiteral("turn_page"), args);
        settle(2);
    }
    void teacherSwitches(int boardId)
    {
        control(QStringLiteral("switch_board"), {{"board_id", boardId}});
        settle(2);
    }
    // The pages the window was told to go to after the mark, as "page/step".
    static QStringList slidesShown(qint64 mark)
    {
        // An empty list means that no slide was asked for. The page may still have changed, since
        // another courseware is reached through its viewer address and not through gotoSlide.
        QStringList out;
        // Each record gives one entry: page 5 at step 1 becomes "5/1". Comparing with a one-entry
        // list therefore also fails when the same slide is asked for twice.
        for (const QJsonObject &r : records(mark, QStringLiteral("JSCPP"), QStringLiteral("PPTWindow::gotoSlide")))
            out << QStringLiteral("%1/%2").arg(r.value(QStringLiteral("goPptPage")).toInt())
                       .arg(r.value(QStringLiteral("goPptStep")).toInt());
        return out;
    }
    // A page snapshot went up to the service from `since` on.
    bool snapshotUploaded(int since, int timeoutMs = 10000)
    {
        // Asking for an accepted upload keeps a refused one from counting. When none comes within
        // the time the result is false, so the caller's expectation reports the failure. `since`
        // has to be read before the action that causes the upload.
        return !service()
                    .waitEvents({{"event", "common_file_upload"}, {"accepted", true}}, 1, since, timeoutMs)
                    .isEmpty();
    }
    bool publishEnabled() const
    {
        // A missing view or label counts as disabled, so a false result alone does not prove that
        // the button was there. The tests using this also expect true at another moment.
        auto *publish = view<PPTPublishQuesWid>(ModuleId::PublishQuestion);
        const ClickableLabel *button = publish ? publish->findChild<ClickableLabel *>() : nullptr;
        return button && button->isEnabled();
    }
    bool toolButtonEnabled(const char *name) const
    {
        // The button is looked up by its Qt object name, which is the same text as the member
        // name. As with publishing, a missing bar or button reads as disabled.
        auto *bar = view<CBaseToolBar>(ModuleId::DrawingToolBar);
        const QWidget *button = bar ? bar->findChild<QWidget *>(QLatin1String(name)) : nullptr;
        return button && button->isEnabled();
    }
    bool tipShown() const
    {
        // isVisibleTo asks whether the tip would show if the top widget did, so the answer does
        // not depend on the top widget being on screen.
        auto *tip = topWidget.findChild<TeaTempleaveTipWidget *>();
        return tip && tip->isVisibleTo(&topWidget);
    }
    void liveStatus(GlobalEnum::LiveStatus status)
    {
        // The shared status is set before the message goes out, so a receiver that reads the
        // singleton instead of the argument meets the new value too.
        DataSingleton::Instance()->setLiveStatus(status);
        // The message carries a pointer, so the enum is copied into an int for it to point at. The
        // int is a local and may be read only until this function returns.
        int value = status;
        send("live_status_changed", &value);
    }
};

} // namespace

// The same answer is pushed twice and only its message number differs. What changes after the
// second push is thus due to the number alone, and not to the courseware or page named in it.
TEST_F(PptSync, OnlyTheAnswerUnderTheOwnMessageNumberMovesThePage)
{
    enter(QStringLiteral("1001"));
    const QJsonObject answer{{"change_ppt_page_res", QJsonObject{{"ppt_id", "ppt-502"}, {"page_num", 6},
                                                                 {"page_step", 2}, {"page_count", 8}}}};

    roomclient::control(service(), QStringLiteral("push"),
                        {{"msg_type", int(kodec::CHANGE_PPT_PAGE_RES)}, {"message", answer}, {"msg_no", "another-client"}});
    settle(2);
    // The foreign answer left courseware and page as enter had set them, ppt-501 on page 1.
    // Checking this before the second push matters, because that push moves both.
    EXPECT_EQ(state().currentPptId(), QStringLiteral("ppt-501"));
    EXPECT_EQ(state().page(), 1);

    // The number is read from the mediator at the moment of the push, so the answer matches the
    // one it holds now.
    roomclient::control(service(), QStringLiteral("push"),
                        {{"msg_type", int(kodec::CHANGE_PPT_PAGE_RES)}, {"message", answer}, {"msg_no", mediator->msgNo()}});
    settle(2);
    const PPTMediatorTestAccess s = state();
    EXPECT_EQ(s.currentPptId(), QStringLiteral("ppt-502"));
    EXPECT_EQ(s.page(), 6);
    EXPECT_EQ(s.step(), 2);
    EXPECT_EQ(s.pageCount(), 8);
    EXPECT_FALSE(s.interactive());
    EXPECT_TRUE(pageButtonsEnabled());
    // The count on the go-to-page bar comes from the answer's page_count of 8, so the bar has to
    // be refreshed along with the mediator's own state.
    EXPECT_TRUE(barCount(view<PPTGoIndexToolBar>(ModuleId::GoToPageBar)).startsWith(QLatin1String("/ 8")));
    EXPECT_TRUE(view<CPptThumbnailView>(ModuleId::PageThumbnails)->isVisible());
}

TEST_F(PptSync, TheOwnAnswerFromTheWhiteboardGoesBackToTheCoursewareAfterASnapshot)
{
    enter(QStringLiteral("1001"));
    // The board is opened first so that the page answer has something to undo. Starting on the
    // courseware, the final visibility checks would hold without any switch back.
    mediator->slot_sendChageBoard(3);
    settle(2);
    ASSERT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);

    // state() hands out the flag itself, so this assignment reaches the mediator. With it up,
    // leaving the present page calls for a snapshot.
    state().pageShotDue() = true;
    // Both starting points are taken before the request: the sequence number for what reaches the
    // service, the mark for what the window is told to show.
    const int since = service().nextSeq();
    const qint64 mark = reportlog::mark();
    // The flag has to be up before the page change is sent. It marks the change as one made with
    // the page buttons, and the slide expected at the end depends on that.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(true);
    mediator->slot_sendChangePptPage(QStringLiteral("ppt-501"), 5, 1);
    EXPECT_TRUE(snapshotUploaded(since)) << "the page left is pictured first";
    // The answer goes on once the picture is taken.
    EXPECT_TRUE(testsupport::waitUntil([] {
        return DataSingleton::Instance()->getBoardStatus() == DataSingleton::BoardCourseware;
    }));
    settle();
    EXPECT_TRUE(coursewareSurface()->isVisibleTo(window()));
    EXPECT_EQ(state().page(), 5);
    // A change that came from the page buttons moves the viewer page.
    EXPECT_EQ(slidesShown(mark), QStringList{"5/1"});
}

// Publishing follows the page and not just the courseware: cw-71 has a question on page 2 and none
// on page 3. Going from 2 to 3 shows the button being switched off again, which a single page
// could not show.
TEST_F(PptSync, AnAnswerToInteractiveCoursewareEnablesPublishingOnAQuestionPage)
{
    enter(QStringLiteral("1001"));
    mediator->slot_sendChangePptPage(QStringLiteral("cw-71"), 2, 0);
    settle(2);
    EXPECT_TRUE(state().interactive());
    EXPECT_EQ(state().curCoursewareId(), QStringLiteral("cw-71"));
    EXPECT_TRUE(publishEnabled());
    // The map runs from page number to question type. The whole map is compared, so a stray entry
    // for another page would fail as well.
    EXPECT_EQ(state().questionPages(), (QMap<int, QString>{{2, QStringLiteral("single")}}));

    mediator->slot_sendChangePptPage(QStringLiteral("cw-71"), 3, 0);
    settle(2);
    EXPECT_FALSE(publishEnabled()) << "page 3 has no question";
}

// A student has two ways to follow. Within the loaded courseware a slide command is enough, while
// another courseware needs its viewer address loaded. Both paths must leave courseware id and page
// number equal to the broadcast.
TEST_F(PptSync, AStudentFollowsTheTeachersPageOfTheSameAndOfAnotherCourseware)
{
    enter(QStringLiteral("2001"));
    // The viewer must already be on ppt-501. Otherwise the first turn would be a change of
    // courseware and would not test the slide-only path.
    ASSERT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-501")));

    // The same courseware: only the slide moves.
    qint64 mark = reportlog::mark();
    teacherTurns({{"ppt_id", "ppt-501"}, {"page_num", 5}, {"page_step", 1}});
    EXPECT_EQ(slidesShown(mark), QStringList{"5/1"});
    EXPECT_EQ(state().page(), 5);
    EXPECT_EQ(state().step(), 1);
    // The address is unchanged, so the viewer page was not exchanged just to move from one slide
    // to another.
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-501")));

    // Another courseware: its viewer page first, and the surface on its page.
    mark = reportlog::mark();
    teacherTurns({{"ppt_id", "ppt-502"}, {"page_num", 3}});
    EXPECT_EQ(state().currentPptId(), QStringLiteral("ppt-502"));
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-502")));
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("ppt-502"), 3));
    EXPECT_EQ(state().page(), 3);
    // Page 3 is reached without a slide command, in contrast to the turn within ppt-501 above.
    EXPECT_TRUE(slidesShown(mark).isEmpty());

    // A courseware of no catalogue is kept with the broadcast's record.
    control(QStringLiteral("turn_page"), {{"ppt_id", "disk-5"}, {"page_num", 2}});
    settle(2);
    // disk-5 is in no catalogue, so its record can only have come from the broadcast. The viewer
    // address checked next is that of the same courseware.
    EXPECT_TRUE(state().cloudPptInfos().contains(QStringLiteral("disk-5")));
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("disk-5")));
}

TEST_F(PptSync, AStudentBeforeTheClassOnlyNotesTheCourseware)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun);
    // The address at entry is kept for comparison. The second turn names another courseware, and
    // the window must still hold this one.
    const QString shown = window()->requestedUrl();
    const qint64 mark = reportlog::mark();

    teacherTurns({{"ppt_id", "ppt-501"}, {"page_num", 4}});
    EXPECT_TRUE(slidesShown(mark).isEmpty());
    // The page is noted although no slide was shown: the mediator's state runs ahead of the window
    // until the class begins.
    EXPECT_EQ(state().page(), 4);

    teacherTurns({{"ppt_id", "ppt-502"}, {"page_num", 2}});
    EXPECT_EQ(state().currentPptId(), QStringLiteral("ppt-502"));
    EXPECT_EQ(window()->requestedUrl(), shown);
    EXPECT_TRUE(tipShown());
}

// A page broadcast also decides which surface a student sees. The teacher sends no separate switch
// back to the courseware here, so the change of board status has to come from the page turn
// itself.
TEST_F(PptSync, AStudentOnTheWhiteboardIsBroughtBackToTheCourseware)
{
    enter(QStringLiteral("2001"));
    teacherSwitches(4);
    ASSERT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
    EXPECT_EQ(whiteboardSurface()->pageKey(), boardKey(4));

    teacherTurns({{"ppt_id", "ppt-502"}, {"page_num", 2}});
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardCourseware);
    EXPECT_TRUE(coursewareSurface()->isVisibleTo(window()));
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-502")));
}

// A teacher's page moves by the answer to the teacher's own request. A broadcast about somebody
// else's turn must leave courseware, page, slides and viewer address alone.
TEST_F(PptSync, ATeacherIgnoresTheBroadcast)
{
    enter(QStringLiteral("1001"));
    const qint64 mark = reportlog::mark();
    // The assistant turns the page.
    teacherTurns({{"user_id", "1002"}, {"ppt_id", "ppt-502"}, {"page_num", 3}});
    EXPECT_EQ(state().currentPptId(), QStringLiteral("ppt-501"));
    EXPECT_EQ(state().page(), 1);
    EXPECT_TRUE(slidesShown(mark).isEmpty());
    // Not even the courseware's record is kept, unlike on the student's side, where an unknown
    // courseware is stored from the broadcast.
    EXPECT_FALSE(state().cloudPptInfos().contains(QStringLiteral("ppt-502")));
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-501")));
}

// The assistant is staff as well and is bound by the same rule, here with the teacher as the one
// who turns.
TEST_F(PptSync, AnAssistantIgnoresTheBroadcast)
{
    enter(QStringLiteral("1002"));
    const qint64 mark = reportlog::mark();
    teacherTurns({{"ppt_id", "ppt-502"}, {"page_num", 3}});
    EXPECT_EQ(state().currentPptId(), QStringLiteral("ppt-501"));
    EXPECT_EQ(state().page(), 1);
    EXPECT_TRUE(slidesShown(mark).isEmpty());
}

TEST_F(PptSync, TheStepAnswerAsksForThePageAtItsStep)
{
    enter(QStringLiteral("1001"));
    // The room last showed page 4 at step 2 (another staff member was there).
    teacherTurns({{"user_id", "1002"}, {"ppt_id", "ppt-501"}, {"page_num", 4}, {"page_step", 2}});

    // Taken after the assistant's turn, so that the page change found below is the one caused by
    // the step answer.
    const int since = service().nextSeq();
    // The teacher ignored the turn above and is still on page 1, so the mediator cannot know step
    // 2 by itself. The step comes from the service's answer, and the mediator puts it into the
    // page change it sends next.
    proxy->getPPTPageStep(QStringLiteral("ppt-501"), 4);
    const QJsonObject page = changeIn(pageChangeSent(since));
    EXPECT_EQ(page.value(QStringLiteral("ppt_id")).toString(), QStringLiteral("ppt-501"));
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 4);
    EXPECT_EQ(page.value(QStringLiteral("page_step")).toInt(), 2);
    EXPECT_FALSE(state().pageRequested());
    settle(2);
    // The request alone does not move the page. After settling, the answer to it has been taken
    // and the page has gone from 1 to 4.
    EXPECT_EQ(state().page(), 4);
    EXPECT_EQ(state().step(), 2);
}

// Three switches in a row cover the cases: from the courseware to board 3, to board 3 again, and
// from board 3 to board 9. The first and last leave a page and need its picture. The middle one
// leaves nothing.
TEST_F(PptSync, ABoardSwitchPicturesThePageLeftAndKeysTheBoard)
{
    enter(QStringLiteral("1001"));
    state().pageShotDue() = true;
    int since = service().nextSeq();
    mediator->slot_sendChageBoard(3);
    EXPECT_TRUE(snapshotUploaded(since));
    // The board id shown is polled because the surface gets its new key only after the snapshot.
    // Reading the key straight after the upload could still give the page left.
    EXPECT_TRUE(testsupport::waitUntil([&] { return state().boardIdShown() == 3; }));
    settle();
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
    EXPECT_TRUE(whiteboardSurface()->isVisibleTo(window()));
    EXPECT_EQ(whiteboardSurface()->pageKey(), boardKey(3));
    EXPECT_EQ(state().whiteBoardId(), 3);
    EXPECT_EQ(state().boardIdShown(), 3);
    EXPECT_EQ(barEntry(view<PPTGoIndexToolBar>(ModuleId::GoToPageBar)), QStringLiteral("3"));

    // The board shown already: no snapshot.
    state().pageShotDue() = true;
    mediator->slot_sendChageBoard(3);
    settle(2);
    // The flag still being up is the proof that no picture was taken, since a snapshot would have
    // used it up.
    EXPECT_TRUE(state().pageShotDue());
    EXPECT_EQ(whiteboardSurface()->pageKey(), boardKey(3));

    // Another one.
    since = service().nextSeq();
    state().pageShotDue() = true;
    mediator->slot_sendChageBoard(9);
    EXPECT_TRUE(snapshotUploaded(since));
    EXPECT_TRUE(testsupport::waitUntil([&] { return state().boardIdShown() == 9; }));
    settle();
    EXPECT_EQ(whiteboardSurface()->pageKey(), boardKey(9));
    EXPECT_EQ(state().whiteBoardId(), 9);
}

TEST_F(PptSync, AStudentFollowsTheTeachersBoard)
{
    enter(QStringLiteral("2001"));
    teacherSwitches(6);
    EXPECT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
    EXPECT_EQ(whiteboardSurface()->pageKey(), boardKey(6));
    EXPECT_EQ(state().whiteBoardId(), 6);
}

TEST_F(PptSync, TheClassBeginSendsTheCurrentPageAgain)
{
    // The record has to be in place before enter, so that the mediator comes up on ppt-502 and
    // page 4 and not on the default courseware.
    setCurrent(NewtonOnPage4);
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun);
    int since = service().nextSeq();
    send("class_begin");
    QJsonObject sent = pageChangeSent(since);
    // The page change carries the mediator's own number. An answer under any other number would be
    // dropped, as the first test shows.
    EXPECT_EQ(sent.value(QStringLiteral("msg_no")).toString(), mediator->msgNo());
    QJsonObject page = changeIn(sent);
    EXPECT_EQ(page.value(QStringLiteral("ppt_id")).toString(), QStringLiteral("ppt-502"));
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 4);
    EXPECT_EQ(page.value(QStringLiteral("page_step")).toInt(), 1);
    EXPECT_EQ(page.value(QStringLiteral("original_width")).toInt(), 1024);
    EXPECT_EQ(page.value(QStringLiteral("original_height")).toInt(), 768);
    EXPECT_EQ(page.value(QStringLiteral("page_count")).toInt(), 8);
    // The answer to the first page change is taken in before the current courseware is replaced,
    // so it cannot arrive later and undo the replacement.
    settle(2);

    // Web courseware goes with its inner index and the fixed size: the room's catalogue answered
    // again with the interactive courseware current.
    setCurrent(QuizOnPage2);
    loadCatalogue();
    since = service().nextSeq();
    send("class_begin");
    page = changeIn(pageChangeSent(since));
    EXPECT_EQ(page.value(QStringLiteral("ppt_id")).toString(), QStringLiteral("cw-71"));
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 2);
    EXPECT_EQ(page.value(QStringLiteral("inner_index")).toInt(), 1);
    // The quiz record names no size, yet 400 by 300 is sent. Slide courseware, by contrast, passes
    // on the width and height of its record.
    EXPECT_EQ(page.value(QStringLiteral("original_width")).toInt(), 400);
    EXPECT_EQ(page.value(QStringLiteral("original_height")).toInt(), 300);
    EXPECT_EQ(page.value(QStringLiteral("ppt_type")).toInt(), 1);
    settle(2);

    // On the whiteboard nothing goes.
    mediator->slot_sendChageBoard(2);
    settle(2);
    // Read after the board switch has settled, so that only requests caused by the coming class
    // begin are counted.
    since = service().nextSeq();
    send("class_begin");
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
}

TEST_F(PptSync, TheLiveStatusSetsATeachersButtons)
{
    // The quiz on its question page is needed because publishing would be off on a page without a
    // question, and the live status could then not be seen switching it.
    setCurrent(QuizOnPage2);
    enter(QStringLiteral("1001"));
    ASSERT_TRUE(publishEnabled());
    ASSERT_TRUE(toolButtonEnabled("m_pInteractiveBtn"));

    const int mark = views->seen.size();
    liveStatus(GlobalEnum::LiveFinished);
    EXPECT_FALSE(publishEnabled());
    EXPECT_FALSE(toolButtonEnabled("m_pInteractiveBtn"));
    // Drawing rights end only in the six-seat class.
    EXPECT_FALSE(views->from(mark).contains(QStringLiteral("grant_up_down")));

    // Both buttons must come back when the status returns to begun, so the end of the class may
    // not disable them for good.
    liveStatus(GlobalEnum::LiveBegun);
    EXPECT_TRUE(publishEnabled());
    EXPECT_TRUE(toolButtonEnabled("m_pInteractiveBtn"));
}

// The counterpart of the check in the test above: the same user and status change, with only the
// class type different. The list must hold exactly one message, so a repeated one fails too.
TEST_F(PptSync, TheClassEndEndsDrawingRightsInTheSixSeatClass)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVS);
    const int mark = views->seen.size();
    liveStatus(GlobalEnum::LiveFinished);
    EXPECT_EQ(views->from(mark, {"grant_up_down"}), QStringList{"grant_up_down"});
}

TEST_F(PptSync, TheLiveStatusShowsAStudentTheClassOrTheTip)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun);
    ASSERT_TRUE(tipShown());

    const qint64 mark = reportlog::mark();
    // The message alone must replace the tip with the window and ask for page 1 at step 0. The
    // student does not enter again and no page is turned.
    liveStatus(GlobalEnum::LiveBegun);
    EXPECT_FALSE(tipShown());
    EXPECT_TRUE(window()->isVisibleTo(&topWidget));
    EXPECT_EQ(slidesShown(mark), QStringList{"1/0"});
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-501")));
    EXPECT_TRUE(coursewareSurface()->isVisibleTo(window()));

    liveStatus(GlobalEnum::LiveFinished);
    EXPECT_TRUE(tipShown());
    liveStatus(GlobalEnum::LiveNotBegun);
    EXPECT_TRUE(tipShown());
}

// The board is switched while the tip still covers the class. The switch must be remembered, so
// that the class begin brings up board and not courseware.
TEST_F(PptSync, AStudentWhoseClassBeginsOnTheWhiteboardSeesTheBoard)
{
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun);
    teacherSwitches(4);
    ASSERT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
    liveStatus(GlobalEnum::LiveBegun);
    EXPECT_FALSE(tipShown());
    EXPECT_TRUE(whiteboardSurface()->isVisibleTo(window()));
    EXPECT_FALSE(coursewareSurface()->isVisibleTo(window()));
}
