// The courseware mediator's reactions to the courseware window, the go-to-page bar, the
// thumbnails, their button and the question index buttons, against the classroom service: the
// pages and steps the window moved to with their step counts, the page requests of the bars and
// thumbnails, the question index's bounds, the pen and middle-button signals.
#include "pagetestsupport.h"

#include "pptproxy.h"

#include <ppt/cpptthumbnailview.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptthumbviewbtn.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QLineEdit>

#include <msg_type.pb.h>

#include <gtest/gtest.h>

using pagetest::PageTest;

namespace {

// An interactive courseware of three pages. The page is left out because web() adds the one its
// test starts on.
const QJsonObject QuizOnPage{{"current_id", "cw-71"}, {"current_name", "Forces quiz"}, {"current_ppt_type", 1},
                             {"current_page_count", 3}};

// Each test starts with classical(), for ppt-501 with its 15 pages, or with web(), for the
// interactive cw-71 with 3, and then emits a view's signal or works the view as a user would. What
// the mediator did is read in three places: its state, the requests that reached the service after
// a sequence number, and the records written after a mark.
class PptReactions : public PageTest
{
protected:
    void classical() { enter(QStringLiteral("1001")); }
    // Enters the room with the quiz current on the given page. It returns nothing because ASSERT
    // needs a void function; a failed ASSERT leaves this helper but not the test that called it.
    void web(int page)
    {
        // Works on a copy, so the shared constant stays without a page for the next test.
        QJsonObject current = QuizOnPage;
        current.insert(QStringLiteral("current_page"), page);
        setCurrent(current);
        enter(QStringLiteral("1001"));
        ASSERT_TRUE(state().interactive());
    }
    PPTGoIndexToolBar *goBar() const { return view<PPTGoIndexToolBar>(ModuleId::GoToPageBar); }
    // A number typed into the go-to-page bar and its go button clicked.
    void goTo(const QString &typed)
    {
        // Goes the way of a user: the text is set first and the click on the button sends it, so
        // the bar's own reading of the text is tested along with the mediator.
        PPTGoIndexToolBar *bar = goBar();
        ASSERT_NE(bar, nullptr);
        bar->findChild<QLineEdit *>()->setText(typed);
        auto *go = bar->findChild<ClickableLabel *>();
        // Both conditions are needed before the click: a missing button would be dereferenced, and
        // a disabled one would not react.
        ASSERT_TRUE(go && go->isEnabled());
        bar->raise(); // the test's views all sit at one place
        widgetprobe::click(go, go->rect().center());
        // Comes after the click, so that callers can read the requests and records right after
        // this helper returns.
        deliver();
    }
    // The page number in the first step request after the given sequence number, or -1 if there
    // was none. The count is checked first because first() needs an element.
    int stepAsked(int since)
    {
        if (requestCount(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, since) == 0)
            return -1;
        return bodyIn(requestEvents(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, 1, since).first(),
                      QStringLiteral("get_ppt_animation_current_step_req"))
            .value(QStringLiteral("page_num"))
            .toInt();
    }
    // Same as stepAsked() for board changes. The marker for no request has to be -1 and not 0,
    // because 0 is a board id that the go-to-page bar really sends.
    int boardAsked(int since)
    {
        if (requestCount(kodec::CHANGE_BOARD_REQ, since) == 0)
            return -1;
        return bodyIn(requestEvents(kodec::CHANGE_BOARD_REQ, 1, since).first(), QStringLiteral("change_board"))
            .value(QStringLiteral("board_id"))
            .toInt();
    }
    // The ACTION records one mediator function wrote after the mark; filtering by function keeps
    // the records of other reactions out of the count.
    static QList<QJsonObject> actions(qint64 mark, const char *function)
    {
        return records(mark, QStringLiteral("ACTION"), QString::fromLatin1(function));
    }
    PPTInteractiveQuestionIndexWidget *questionIndex() const
    {
        return view<PPTInteractiveQuestionIndexWidget>(ModuleId::InteractiveQuestionIndex);
    }
};

} // namespace

// -- the window ---------------------------------------------------------------------------------

TEST_F(PptReactions, APageTheWebPageMovedToByItselfIsTakenOverAndNotSent)
{
    // The page has already moved in the window, so the mediator brings its state, bars, labels and
    // surface into line. The click signal in the next test differs: that one goes to the server.
    classical();
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    // The values are page, step and the number of steps on the page, as the three state checks
    // below show: 4, 0 and 2.
    emit window()->sig_gotoNextPageByPPtAreaClick(4, 0, 2);

    const PPTMediatorTestAccess s = state();
    EXPECT_EQ(s.page(), 4);
    EXPECT_EQ(s.step(), 0);
    EXPECT_EQ(s.pageStepCounts(), 2);
    EXPECT_EQ(window()->currentPage(), 4);
    EXPECT_EQ(barEntry(goBar()), QStringLiteral("4"));
    EXPECT_EQ(labels(), (QStringList{"board", "ppt-501@4/0/0"}));
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("ppt-501"), 4));
    EXPECT_TRUE(view<CPptThumbnailView>(ModuleId::PageThumbnails)->isVisible());
    // Sending nothing is the point of the test; everything above happened locally, without an
    // answer from the service.
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    const QList<QJsonObject> written = actions(mark, "PPTMediator::onWindowPageMovedByClick");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("actionname")).toString(),
              QStringLiteral("sig_gotoNextPageByPPtAreaClick"));
    EXPECT_EQ(written.first().value(QStringLiteral("total_step")).toInt(), 2);
}

TEST_F(PptReactions, AClickOnThePageSendsThePageAndStepItMovedTo)
{
    // A click inside the page goes out as a request, and the state is checked after the answer.
    // The selector of the clicked element travels along, so it is expected in the request and in
    // the action record.
    classical();
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    emit window()->sig_pptAreaClicked(3, 1, QStringLiteral("#step-3-1"));
    const QJsonObject page = changeIn(pageChangeSent(since));
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 3);
    EXPECT_EQ(page.value(QStringLiteral("page_step")).toInt(), 1);
    EXPECT_EQ(page.value(QStringLiteral("dom_selector")).toString(), QStringLiteral("#step-3-1"));
    const QList<QJsonObject> written = actions(mark, "PPTMediator::onWindowAreaClicked");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("DomSel")).toString(), QStringLiteral("#step-3-1"));
    // The request was checked before this; page and step are read once the answer is in.
    settle(2);
    EXPECT_EQ(state().page(), 3);
    EXPECT_EQ(state().step(), 1);
}

TEST_F(PptReactions, TheStepCountBoardAndFontAreOnlyStored)
{
    classical();
    // Lets the requests of entering finish before the sequence number is taken, so a late one is
    // not counted against the three signals below.
    settle();
    const int since = service().nextSeq();
    // Values that differ from each other, 5 and 9, so that a mix-up of the step count and the
    // board id would show.
    emit window()->sig_updateCurrentStepCounts(5);
    emit window()->sig_updateWhiteBoardID(9);
    QFont font(QStringLiteral("DejaVu Sans"), 23);
    emit window()->sig_updateTextFont(font);
    EXPECT_EQ(state().pageStepCounts(), 5);
    EXPECT_EQ(state().whiteBoardId(), 9);
    EXPECT_EQ(state().textFont(), font);
    // Nothing goes to the server.
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    EXPECT_EQ(requestCount(kodec::CHANGE_BOARD_REQ, since), 0);
}

TEST_F(PptReactions, AnInteractivePageWithStepsAsksForItsStep)
{
    // Starts on page 1, so that the move to page 2 is visible in the page, the bar and the
    // question index.
    web(1);
    // The room last showed page 2 at step 1.
    control(QStringLiteral("turn_page"), {{"user_id", "1002"}, {"ppt_id", "cw-71"}, {"page_num", 2}, {"page_step", 1}});
    settle(2);
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    // Page 2 with three steps. A positive count means the page has a position to restore, so the
    // mediator asks for the step before it sends the page. Page, inner index and surface change at
    // once, without waiting for that answer.
    emit window()->sig_InterPptCurrentPageChange(2, 3);
    EXPECT_EQ(state().page(), 2);
    EXPECT_EQ(state().innerIndex(), 0);
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("cw-71"), 2, 0));
    EXPECT_EQ(barEntry(goBar()), QStringLiteral("2"));
    EXPECT_TRUE(barCount(goBar()).startsWith(QLatin1String("/ 3")));
    // Two questions on page 2.
    EXPECT_TRUE(questionIndex()->isVisible());
    EXPECT_EQ(questionIndex()->questionCount(), 2);
    // The request names the new page, not the page 1 the test started on.
    EXPECT_EQ(stepAsked(since), 2);
    const QList<QJsonObject> written = actions(mark, "PPTMediator::onInterPptPageChange");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("Page")).toInt(), 2);
    // The step answer sends the page at that step.
    EXPECT_EQ(pageAsked(since), QStringLiteral("2/1"));
}

TEST_F(PptReactions, AnInteractivePageWithoutStepsIsSentAtStepZero)
{
    // With no steps on the page there is nothing to ask for: the page goes out directly at step 0.
    web(2);
    // Leaves the step at 2 first; the check that it becomes 0 would prove nothing if it were 0
    // already.
    emit window()->sig_InterPptCurrentStepChange(2);
    ASSERT_EQ(state().step(), 2);
    // The step change above sends a page request of its own; it has to be through before the
    // sequence number is taken, or it would be found in place of the one for page 3.
    settle(2);
    const int since = service().nextSeq();
    emit window()->sig_InterPptCurrentPageChange(3, 0);
    EXPECT_EQ(state().step(), 0);
    EXPECT_FALSE(questionIndex()->isVisible());
    // -1 stands for no step request, in contrast to the page with steps in the test before.
    EXPECT_EQ(stepAsked(since), -1);
    const QJsonObject page = changeIn(pageChangeSent(since));
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 3);
    EXPECT_EQ(page.value(QStringLiteral("ppt_type")).toInt(), 1);
    // The width is the fixed one of web courseware, 400, since the quiz's answer carries no size.
    EXPECT_EQ(page.value(QStringLiteral("original_width")).toInt(), 400);
}

TEST_F(PptReactions, AnInteractivePageBeyondTheCoursewareOrANegativeCountSendsNothing)
{
    // Covers two ways in which a page is taken over locally but not sent: a page without an entry
    // in the record, and a negative step count on a page that has one.
    web(2);
    settle(2);
    int since = service().nextSeq();
    // Page 5 of 3 has no entry: no questions, nothing sent.
    emit window()->sig_InterPptCurrentPageChange(5, 0);
    // The page is stored even though it lies beyond the last one; what is missing is the entry
    // that a request would be built from.
    EXPECT_EQ(state().page(), 5);
    EXPECT_FALSE(questionIndex()->isVisible());
    // A positive count would lead to a step request on a known page, and step 1 to a page request;
    // on page 5 both are held back.
    emit window()->sig_InterPptCurrentPageChange(5, 2);
    emit window()->sig_InterPptCurrentStepChange(1);
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    EXPECT_EQ(requestCount(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, since), 0);

    since = service().nextSeq();
    // Page 2 has an entry, so its questions and surface come back. Of the step counts, 0 sends the
    // page and a positive one asks for the step; -1 does neither.
    emit window()->sig_InterPptCurrentPageChange(2, -1);
    EXPECT_EQ(state().page(), 2);
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("cw-71"), 2, 0));
    EXPECT_TRUE(questionIndex()->isVisible());
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    EXPECT_EQ(requestCount(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, since), 0);
}

TEST_F(PptReactions, AnInteractiveStepIsSentAndStepZeroIsNot)
{
    // Step 0 is left out because a page without steps is already sent at step 0 when it is
    // entered; step 1 is stored at once and sent.
    web(2);
    settle(2);
    int since = service().nextSeq();
    emit window()->sig_InterPptCurrentStepChange(0);
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    emit window()->sig_InterPptCurrentStepChange(1);
    EXPECT_EQ(state().step(), 1);
    // Written as page/step: page 2 at step 1.
    EXPECT_EQ(pageAsked(since), QStringLiteral("2/1"));
}

TEST_F(PptReactions, ThePenSignalsAskForTheMouseToBeRecordedOrNot)
{
    classical();
    // The number of notifications seen so far, used as the start for from(), which then picks out
    // the two named ones. Comparing the list checks their order as well.
    const int mark = views->seen.size();
    emit window()->sig_penSelected();
    emit window()->sig_penUnSelected();
    EXPECT_EQ(views->from(mark, {"record_mouse", "unrecord_mouse"}), (QStringList{"record_mouse", "unrecord_mouse"}));
}

TEST_F(PptReactions, TheMiddleButtonTogglesClickThroughUnlessDrawingOrOnTheWhiteboard)
{
    // Three situations in one test: free, drawing and whiteboard. Each compares with a value read
    // just before, so the test does not depend on which way the switch starts.
    classical();
    auto *bar = view<CBaseToolBar>(ModuleId::DrawingToolBar);
    ASSERT_NE(bar, nullptr);
    const bool before = bar->isPptAreaCanClick();
    // A real middle click on the window.
    widgetprobe::click(window(), QPoint(300, 300), Qt::MiddleButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return bar->isPptAreaCanClick() != before; }, 3000));

    // While a stroke is drawn.
    const bool now = bar->isPptAreaCanClick();
    // Marks the surface as being drawn on. A toggle in the middle of a stroke would change where
    // the mouse input goes.
    coursewareSurface()->setIsPaint(true);
    emit window()->sig_clickMiddleButton();
    EXPECT_EQ(bar->isPptAreaCanClick(), now);
    // Has to be undone before the whiteboard part, or the drawing condition would still block the
    // toggle and hide whether the whiteboard does.
    coursewareSurface()->setIsPaint(false);

    // On the whiteboard.
    mediator->slot_sendChageBoard(2);
    settle(2);
    // Without a real switch to the whiteboard the check below would test the courseware case
    // again, so the test stops here.
    ASSERT_EQ(DataSingleton::Instance()->getBoardStatus(), DataSingleton::BoardWhiteboard);
    // Read anew, because the change of board may itself have altered the switch.
    const bool onBoard = bar->isPptAreaCanClick();
    emit window()->sig_clickMiddleButton();
    EXPECT_EQ(bar->isPptAreaCanClick(), onBoard);
}

// -- the go-to-page bar ---------------------------------------------------------------------------

TEST_F(PptReactions, TheGoToPageBarAsksForTheStepOfThePageHeldInsideTheCourseware)
{
    classical();
    // The steps the room last showed pages 7, 15 and 1 at.
    for (const QPair<int, int> &shown : {qMakePair(7, 1), qMakePair(15, 2), qMakePair(1, 0)})
        control(QStringLiteral("turn_page"), {{"user_id", "1002"}, {"ppt_id", "ppt-501"}, {"page_num", shown.first},
                                              {"page_step", shown.second}});
    // The service has to hold the three positions before the bar asks for them.
    settle(2);
    struct Case
    {
        const char *typed;
        int page, step;
    };
    // The courseware has 15 pages, so 80 is held at 15 and 0 is raised to 1. The steps 1, 2 and 0
    // differ, so an answer for the wrong page would show. For 80: the request asks for page 15,
    // the service answers step 2, and the state ends at page 15, step 2.
    for (const Case &c : {Case{"7", 7, 1}, Case{"80", 15, 2}, Case{"0", 1, 0}}) {
        SCOPED_TRACE(c.typed);
        const qint64 mark = reportlog::mark();
        const int since = service().nextSeq();
        goTo(QString::fromLatin1(c.typed));
        EXPECT_EQ(stepAsked(since), c.page);
        const QList<QJsonObject> written = actions(mark, "PPTMediator::onGoIndexPage");
        ASSERT_EQ(written.size(), 1);
        // The record holds the number as it was typed, 80, while the request holds the page after
        // the limits, 15.
        EXPECT_EQ(written.first().value(QStringLiteral("page")).toInt(), QString::fromLatin1(c.typed).toInt());
        EXPECT_EQ(written.first().value(QStringLiteral("isInterPpt")).toBool(), false);
        settle(2);
        EXPECT_FALSE(state().pageRequested()) << "the step answer has been used";
        EXPECT_EQ(state().page(), c.page);
        EXPECT_EQ(state().step(), c.step);
    }
}

TEST_F(PptReactions, TheGoToPageBarWaitsForTheStepAnswer)
{
    // Shows the time between the request and its answer: the flag is set while the step is
    // awaited, and cleared once the answer has been used.
    classical();
    // The bar's signal is emitted directly, as the typing and clicking are not in question here.
    emit goBar()->sig_sendPage(5);
    deliver();
    EXPECT_TRUE(state().pageRequested());
    settle(2);
    EXPECT_FALSE(state().pageRequested());
}

TEST_F(PptReactions, TheGoToPageBarOnWebCoursewareTurnsTheWebPage)
{
    // Web courseware turns its own page by script, so the mediator runs gotoSlide instead of
    // asking for a step. The typed 9 is held at the last of the 3 pages.
    web(1);
    const qint64 mark = reportlog::mark();
    goTo(QStringLiteral("9"));
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_gotoSlide")), QStringList{"webCourseware.gotoSlide(3)"});
    const QList<QJsonObject> written = actions(mark, "PPTMediator::onGoIndexPage");
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().value(QStringLiteral("isInterPpt")).toBool());
}

TEST_F(PptReactions, TheGoToPageBarOnTheWhiteboardSwitchesBoards)
{
    classical();
    // Starts on board 3, which is none of the boards asked for below, so the first round has a
    // change to make.
    mediator->slot_sendChageBoard(3);
    settle(2);
    ASSERT_EQ(state().whiteBoardId(), 3);
    struct Case
    {
        const char *typed;
        int asked; // -1: nothing
        int recorded;
    };
    // The order of the rows matters. 80 is held at 50, the last board; the 50 after it finds that
    // board already current and sends nothing. 0 is sent as 0, not raised to 1 as a courseware
    // page is. The record holds the number after the upper limit: 50 for a typed 80.
    for (const Case &c : {Case{"7", 7, 7}, Case{"80", 50, 50}, Case{"50", -1, 50}, Case{"0", 0, 0}}) {
        SCOPED_TRACE(c.typed);
        const qint64 mark = reportlog::mark();
        const int since = service().nextSeq();
        goTo(QString::fromLatin1(c.typed));
        EXPECT_EQ(boardAsked(since), c.asked);
        const QList<QJsonObject> written = actions(mark, "PPTMediator::onGoIndexPage");
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written.first().value(QStringLiteral("board_type")).toString(), QStringLiteral("WHITE_BOARD"));
        EXPECT_EQ(written.first().value(QStringLiteral("boardID")).toInt(), c.recorded);
        // The board change has to be answered before the next round, since that round is compared
        // with the current board.
        settle(2);
    }
}

// -- the thumbnails and their button -------------------------------------------------------------

TEST_F(PptReactions, AThumbnailClickAsksForTheStepOfItsPageUnclamped)
{
    classical();
    auto *thumbnails = view<CPptThumbnailView>(ModuleId::PageThumbnails);
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    // 40 lies beyond the 15 pages. The thumbnails' page goes into the request as it is, where the
    // go-to-page bar would have held it at 15.
    emit thumbnails->sig_changePptNum(40);
    deliver();
    // The same waiting flag as for the go-to-page bar: the page is sent after the step answer.
    EXPECT_TRUE(state().pageRequested());
    EXPECT_EQ(stepAsked(since), 40);
    const QList<QJsonObject> written = actions(mark, "PPTMediator::onThumbnailClicked");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("page")).toInt(), 40);
}

TEST_F(PptReactions, AThumbnailClickOfWebCoursewareTurnsTheWebPage)
{
    // As with the bar, interactive courseware is turned by script. Page 3 is its last page and the
    // number passes through unchanged.
    web(1);
    const qint64 mark = reportlog::mark();
    emit view<CPptThumbnailView>(ModuleId::PageThumbnails)->sig_changePptNum(3);
    deliver();
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_gotoSlide")), QStringList{"webCourseware.gotoSlide(3)"});
}

TEST_F(PptReactions, AThumbnailClickWithoutTheInteractiveRecordIsReported)
{
    web(1);
    // Takes the record away while the courseware stays current and interactive, a state the
    // mediator can meet only by losing its entry. It has to write the flag and stop before the
    // script and both requests.
    state().coursewareInfos().clear();
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    emit view<CPptThumbnailView>(ModuleId::PageThumbnails)->sig_changePptNum(2);
    deliver();
    const QList<QJsonObject> flags = records(mark, QStringLiteral("FLAG"), QStringLiteral("PPTMediator::onThumbnailClicked"));
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(flags.first().value(QStringLiteral("tip")).toString(),
              QStringLiteral("m_strCurrentPptID is empty or m_coursewareInfos not contains"));
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_gotoSlide")).isEmpty());
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    EXPECT_EQ(requestCount(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, since), 0);
}

TEST_F(PptReactions, TheThumbnailButtonShowsAndHidesTheThumbnails)
{
    classical();
    auto *thumbnails = view<CPptThumbnailView>(ModuleId::PageThumbnails);
    auto *button = view<PPTThumbViewBtn>(ModuleId::ThumbnailToggle);
    ASSERT_TRUE(thumbnails && button);
    // The toggle starts from collapsed; without this the first check after showing would prove
    // nothing.
    ASSERT_TRUE(thumbnails->isCollapsed());
    // The signal's value is the wanted state, true for shown, so the view ends opposite to it in
    // isCollapsed().
    emit button->sig_ThumbViewShow(true);
    EXPECT_FALSE(thumbnails->isCollapsed());
    emit button->sig_ThumbViewShow(false);
    EXPECT_TRUE(thumbnails->isCollapsed());
}

// -- the question index buttons ----------------------------------------------------------------

TEST_F(PptReactions, AQuestionIndexInsideThePageMovesTheWebPageToIt)
{
    // Page 2 has two questions, so both buttons of the index can be tried.
    web(2);
    const qint64 mark = reportlog::mark();
    // The buttons count from 1 and the inner index from 0: button 2 gives inner index 1, in the
    // script, the state, the surface's key and the label.
    emit questionIndex()->sig_clickIndexBtn(2);
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_innerGotoIndex")),
              QStringList{"webCourseware.innerGotoIndex(1)"});
    EXPECT_EQ(state().innerIndex(), 1);
    // The index is written back into the courseware's record as well, in extra3, so record and
    // state agree.
    EXPECT_EQ(state().coursewareInfos().value(QStringLiteral("cw-71")).extra3, 1);
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("cw-71"), 2, 1));
    EXPECT_EQ(labels(), (QStringList{"board", "cw-71@2/0/1"}));

    // Going back to the first button shows that 0 is accepted as an inner index and is not
    // mistaken for none.
    emit questionIndex()->sig_clickIndexBtn(1);
    EXPECT_EQ(state().innerIndex(), 0);
    EXPECT_EQ(coursewareSurface()->pageKey(), pageKey(QStringLiteral("cw-71"), 2, 0));
}

TEST_F(PptReactions, AQuestionIndexOutsideThePageIsIgnored)
{
    web(2);
    // Moves to the second question first: if an ignored button reset the index to 0, starting from
    // 0 would not reveal it.
    emit questionIndex()->sig_clickIndexBtn(2);
    ASSERT_EQ(state().innerIndex(), 1);
    // Taken after the valid click, whose script would otherwise be found by the check at the end.
    const qint64 mark = reportlog::mark();
    // With two questions the buttons 1 and 2 are valid. 0 and 3 lie just outside on either side
    // and would give the inner indexes -1 and 2; -1 is a negative button number.
    for (int index : {0, 3, -1}) {
        emit questionIndex()->sig_clickIndexBtn(index);
        EXPECT_EQ(state().innerIndex(), 1) << index;
    }
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_innerGotoIndex")).isEmpty());
}
