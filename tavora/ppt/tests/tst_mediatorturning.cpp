// The teacher turning pages through the page bar, the arrow keys and the refresh bar, against the
// classroom service: image courseware's steps and pages at both ends, back from step 0 through
// the step answer, the whiteboards' ends, go to page; web courseware with a question page
// (confirmed, cancelled, closed, published, running, before the class) and the tip of the open
// class; a turn asked again or a room left while the confirmation waits; refresh, also of courseware
// that could not be loaded; other keys.
#include "dialogtestsupport.h"
#include "pagetestsupport.h"

#include "pptproxy.h"

#include <ppt/cpptrefreshtipdlg.h>
#include <ppt/pptwindow.h>
#include <player/kxwebengineview.h>

#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptrefreshbar.h>

#include <app/moduleids.h>
#include <corekit/clickablelabel.h>
#include <corekit/kxconfirmdialog.h>
#include <mirrow/mirrow.h>

#include <testsupport/enginepage.h>
#include <testsupport/localhttpserver.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include <testsupport/widgetprobe.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <msg_type.pb.h>

#include <gtest/gtest.h>

#include <functional>

using pagetest::PageTest;

namespace {

// The courseware with the question page. webCoursewareAt() copies it and puts current_page into
// the copy, so the constant stays as it is and each test chooses its own page.
const QJsonObject QuizOnPage{{"current_id", "cw-71"}, {"current_name", "Forces quiz"}, {"current_ppt_type", 1},
                             {"current_page_count", 3}};

// Finds the dialogs among all top-level windows of the process, so callers need no pointer from
// the mediator. A dialog that is hidden but not yet deleted does not count.
QList<KXConfirmDialog *> shownDialogs()
{
    QList<KXConfirmDialog *> out;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<KXConfirmDialog *>(widget); dialog && dialog->isVisible())
            out << dialog;
    }
    return out;
}

// Each helper that sets up a position asserts that it was reached. A test then takes a mark in the
// report log and the service's next sequence number, acts, and looks only at the records and
// requests that follow both.
class PptTurning : public PageTest
{
protected:
    // shownDialogs() looks at the whole process, so a tip that survived here would be counted by
    // the next test. It returns a list of its own, so deleting a dialog does not disturb the loop
    // that walks the list.
    void TearDown() override
    {
        // A tip left open goes with the test.
        for (KXConfirmDialog *dialog : shownDialogs())
            delete dialog;
        PageTest::TearDown();
    }

    // The classical courseware "ppt-501" (15 pages) at that page and step, the page's step count
    // as the viewer page reports it.
    void imageCoursewareAt(int page, int step, int stepCount)
    {
        enter(QStringLiteral("1001"));
        emit window()->sig_gotoNextPageByPPtAreaClick(page, step, stepCount);
        // A failed ASSERT leaves only this helper. The calling test goes on, so its later failures
        // may just follow from a position that was never reached.
        ASSERT_EQ(state().page(), page);
        ASSERT_EQ(state().pageStepCounts(), stepCount);
    }
    // The web courseware "cw-71" (a question on page 2 of 3) on that page.
    void webCoursewareAt(int page, GlobalEnum::ClassType type = GlobalEnum::ClassTypeOVN,
                         GlobalEnum::LiveStatus status = GlobalEnum::LiveBegun)
    {
        QJsonObject current = QuizOnPage;
        current.insert(QStringLiteral("current_page"), page);
        // The courseware is made the current one before enter(), so the room is entered with it
        // already set. The two ASSERTs below then check that it was taken as web courseware at
        // this page.
        setCurrent(current);
        enter(QStringLiteral("1001"), type, status);
        ASSERT_TRUE(state().interactive());
        ASSERT_EQ(state().page(), page);
    }
    // The whiteboard of that number shown.
    void onBoard(int board)
    {
        enter(QStringLiteral("1001"));
        mediator->slot_sendChageBoard(board);
        settle(2);
        ASSERT_EQ(state().whiteBoardId(), board);
    }

    // The change of board the client asked for from `since` on (its number), "" when none.
    QString boardAsked(int since)
    {
        // The empty string keeps "nothing asked" apart from a board number: without this check a
        // missing board_id would read as 0 through toInt().
        if (requestCount(kodec::CHANGE_BOARD_REQ, since) == 0)
            return QString();
        return QString::number(
            bodyIn(requestEvents(kodec::CHANGE_BOARD_REQ, 1, since).first(), QStringLiteral("change_board"))
                .value(QStringLiteral("board_id"))
                .toInt());
    }
    // The records of one function written after the mark. The name must be given with its class,
    // as in "PPTMediator::slot_pptRefreshView".
    static QList<QJsonObject> actions(qint64 mark, const char *function)
    {
        return records(mark, QStringLiteral("ACTION"), QString::fromLatin1(function));
    }

    // The bar's buttons, as a click on them does.
    void next()
    {
        // The slot is called directly, so Qt does not hold the call back when the button is
        // disabled. Whatever refuses a turn has to do so in the code behind the slot.
        pageBar()->slot_rightBtnClicked();
        deliver();
    }
    void previous()
    {
        pageBar()->slot_leftBtnClicked();
        deliver();
    }

    // Runs the turn while answering the confirmations it shows with the answer; how many showed.
    int turnAnswering(const std::function<void()> &turn, const std::function<void(QWidget *)> &answer)
    {
        // Counts dialogs, not timer ticks: the "answered" property set below lets each dialog
        // through once.
        int shown = 0;
        QTimer watch;
        watch.setInterval(20);
        // The lambda holds references to locals of this function. That works because the timer is
        // a local too: it is destroyed on return, and the connection goes with it.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (KXConfirmDialog *dialog : shownDialogs()) {
                if (dialog->property("answered").toBool())
                    continue;
                // Marked before answer() runs, because answer() may itself run events, as when it
                // calls next(). A tick arriving then would otherwise find the same dialog, count
                // it again and answer it a second time.
                dialog->setProperty("answered", true);
                ++shown;
                answer(dialog);
            }
        });
        // Started before turn(), so that a confirmation which holds turn() in an event loop of its
        // own can still be found and answered from there. Started afterwards, the timer would
        // never get its chance.
        watch.start();
        turn();
        // The condition is never true, so this simply runs events for 100 ms, about five ticks. A
        // dialog that appears only after turn() has returned is still answered and counted.
        testsupport::waitUntil([] { return false; }, 100);
        return shown;
    }
    static void press(QWidget *dialog, const char *caption)
    {
        // With no such button the ASSERT returns before the null pointer is pressed. Inside
        // turnAnswering() the dialog already has its mark by then, so it is not tried again.
        ClickableLabel *button = dialogtest::button(dialog, QString::fromLatin1(caption));
        ASSERT_NE(button, nullptr) << caption;
        dialogtest::press(button);
    }
};

// A starting position, a direction and the request they should lead to. The expected text has the
// form pageAsked() returns, so "4/0" is page 4 at step 0.
struct ImageTurn
{
    int page, step, stepCount;
    bool forward;
    const char *asked; // "page/step", "" for nothing
};

// googletest finds this overload through the argument's namespace and uses it to describe the case
// in its output. It has to stay in the same namespace as the struct.
void PrintTo(const ImageTurn &c, std::ostream *os)
{
    *os << (c.forward ? "next" : "previous") << " from page " << c.page << " step " << c.step << " of "
        << c.stepCount;
}

class PptTurningImage : public PptTurning, public ::testing::WithParamInterface<ImageTurn>
{
};

} // namespace

TEST_P(PptTurningImage, TheBarAsksForTheStepOrPage)
{
    const ImageTurn c = GetParam();
    imageCoursewareAt(c.page, c.step, c.stepCount);
    // The room last showed page 2 at step 2, page 1 at step 0.
    control(QStringLiteral("turn_page"), {{"user_id", "1002"}, {"ppt_id", "ppt-501"}, {"page_num", 1}});
    // The case back from page 3 at step 0 rests on this message: it expects "2/2", page 2 at the
    // step given here. Another page_step needs another expected value in the list of cases.
    control(QStringLiteral("turn_page"), {{"user_id", "1002"}, {"ppt_id", "ppt-501"}, {"page_num", 2}, {"page_step", 2}});
    settle(2);
    // Both are taken after the set-up, so the requests and records of entering the room and of the
    // two messages above are left out.
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();

    c.forward ? next() : previous();
    EXPECT_EQ(pageAsked(since), QLatin1String(c.asked));
    // Expected in every case, also where nothing is asked: a turn without a target must not leave
    // the request flag set.
    EXPECT_FALSE(state().pageRequested());

    const char *function = c.forward ? "PPTMediator::slot_rightBtnClicked" : "PPTMediator::slot_leftBtnClicked";
    const QList<QJsonObject> written = actions(mark, function);
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(written.size(), 1) << "the record is written whatever is asked";
    const QJsonObject &r = written.first();
    EXPECT_EQ(r.value(QStringLiteral("actionname")).toString(),
              QLatin1String(c.forward ? "Right BtnClicked" : "left BtnClicked"));
    // The record holds the position the turn started from, not its target: going on from page 3 at
    // step 2 of 2 asks for "4/0" but records page 3, step 2. It also shows that the messages of
    // user 1002 did not move the teacher's own page.
    EXPECT_EQ(r.value(QStringLiteral("current_page")).toInt(), c.page);
    EXPECT_EQ(r.value(QStringLiteral("current_step")).toInt(), c.step);
    EXPECT_EQ(r.value(QStringLiteral("total_step")).toInt(), c.stepCount);
    EXPECT_EQ(r.value(QStringLiteral("total_page")).toInt(), 15);
    EXPECT_EQ(r.value(QStringLiteral("current_pptid")).toString(), QStringLiteral("ppt-501"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PptTurningImage,
    ::testing::Values(ImageTurn{3, 1, 2, true, "3/2"},   // the page's next step
                      ImageTurn{3, 2, 2, true, "4/0"},   // its last step: the next page
                      ImageTurn{15, 2, 2, true, ""},     // the last step of the last page: nothing
                      ImageTurn{15, 0, 0, true, ""},     // the last page without steps
                      ImageTurn{3, 2, 2, false, "3/1"},  // the step before
                      ImageTurn{3, 0, 2, false, "2/2"},  // step 0: the page before at its step
                      ImageTurn{1, 0, 0, false, "1/0"}));// page 1 at step 0: page 1 itself

// Looks at the request in between, which the cases above do not check: going back from page 3 at
// step 0 first asks for the step of page 3 - 1 = 2.
TEST_F(PptTurning, BackFromStepZeroAsksTheServiceForTheStepFirst)
{
    imageCoursewareAt(3, 0, 2);
    const int since = service().nextSeq();
    previous();
    const QJsonArray asked = requestEvents(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, 1, since);
    ASSERT_EQ(asked.size(), 1);
    const QJsonObject body = bodyIn(asked.first(), QStringLiteral("get_ppt_animation_current_step_req"));
    EXPECT_EQ(body.value(QStringLiteral("page_num")).toInt(), 2);
}

namespace {

// A board, a direction and the board number expected in the request, which is also the board
// expected on show afterwards.
struct BoardTurn
{
    int board;
    bool forward;
    int asked;
};

void PrintTo(const BoardTurn &c, std::ostream *os)
{
    *os << (c.forward ? "next" : "previous") << " from board " << c.board;
}

class PptTurningBoards : public PptTurning, public ::testing::WithParamInterface<BoardTurn>
{
};

} // namespace

// At the ends a request still goes out, naming the board already shown: next on 50 asks for 50,
// previous on 1 asks for 1. In between the number moves by one, from 7 to 8 or to 6.
TEST_P(PptTurningBoards, TheWhiteboardsEndAtOneAndFifty)
{
    const BoardTurn c = GetParam();
    onBoard(c.board);
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    c.forward ? next() : previous();
    EXPECT_EQ(boardAsked(since), QString::number(c.asked));
    // The same two buttons serve boards and courseware, so a turn on a board must not ask for a
    // courseware page as well.
    EXPECT_EQ(pageAsked(since), QString());
    const QList<QJsonObject> written =
        actions(mark, c.forward ? "PPTMediator::slot_rightBtnClicked" : "PPTMediator::slot_leftBtnClicked");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("board_type")).toString(), QStringLiteral("WHITE_BORAD"));
    // The request is checked first and the state only after settle(), so the two expectations
    // cover what was asked for and what came of it.
    settle(2);
    EXPECT_EQ(state().whiteBoardId(), c.asked);
}

INSTANTIATE_TEST_SUITE_P(Boards, PptTurningBoards,
                         ::testing::Values(BoardTurn{50, true, 50}, BoardTurn{1, false, 1}, BoardTurn{7, true, 8},
                                           BoardTurn{7, false, 6}));

TEST_F(PptTurning, GoToPageHoldsThePageInsideTheCourseware)
{
    imageCoursewareAt(3, 0, 2);
    struct Case
    {
        int typed;
        const char *asked;
    };
    // One case below the range, one above and one inside it, for courseware of 15 pages: 0 becomes
    // 1, 99 becomes 15 and 7 stays 7. The step asked for is 0 each time.
    for (const Case &c : {Case{0, "1/0"}, Case{99, "15/0"}, Case{7, "7/0"}}) {
        SCOPED_TRACE(c.typed);
        const qint64 mark = reportlog::mark();
        const int since = service().nextSeq();
        emit pageBar()->sig_fixedBtnClicked(c.typed);
        EXPECT_EQ(pageAsked(since), QLatin1String(c.asked));
        const QList<QJsonObject> written = actions(mark, "PPTMediator::slot_fixedBtnClicked");
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written.first().value(QStringLiteral("actionname")).toString(), QStringLiteral("fixed BtnClicked"));
        EXPECT_EQ(written.first().value(QStringLiteral("page")).toInt(), c.typed);
        // section() takes the part before the slash, so "15/0" gives 15. The record thus keeps
        // both numbers: for the entry 99, page is 99 and goPage is 15.
        EXPECT_EQ(written.first().value(QStringLiteral("goPage")).toInt(), QString::fromLatin1(c.asked).section('/', 0, 0).toInt());
        // Lets one turn finish before the next case takes its mark and sequence number, so that
        // nothing late is counted there.
        settle(2);
    }
}

TEST_F(PptTurning, GoToPageOfWebCoursewareTurnsTheWebPage)
{
    // Page 2 has a question and the class has begun, the very state in which next() asks for a
    // confirmation. Going to a page must show none.
    webCoursewareAt(2);
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    // No question check here.
    EXPECT_EQ(turnAnswering([&] { emit pageBar()->sig_fixedBtnClicked(9); }, [](QWidget *) {}), 0);
    // The entry 9 is held at the last page, 3. The turn goes to the web page as a script, and no
    // page change is asked of the service by the turn itself.
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_gotoSlide")), QStringList{"webCourseware.gotoSlide(3)"});
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
}

TEST_F(PptTurning, TheArrowKeysTurnThroughThePageBarsReadiness)
{
    imageCoursewareAt(3, 2, 2);
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    emit window()->sig_sendKeyPressed(Qt::Key_Right);
    // A second key before the bar is ready again does not turn.
    emit window()->sig_sendKeyPressed(Qt::Key_Right);
    // Page 3 stands at its last step, 2 of 2, so the right key asks for page 4 at step 0. Two keys
    // give one request, yet both are recorded, as the names below show.
    EXPECT_EQ(pageAsked(since), QStringLiteral("4/0"));
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 1);
    QStringList names;
    for (const QJsonObject &r : actions(mark, "PPTMediator::slot_sendKeyPressed"))
        names << r.value(QStringLiteral("key_name")).toString();
    EXPECT_EQ(names, (QStringList{"Key_Right", "Key_Right"}));

    // Once the bar is ready again (half a second), the left key turns back: from step 0 of page
    // 4 the step of page 3 is asked for.
    settle(2);
    ASSERT_EQ(state().page(), 4);
    // 700 ms leaves a margin over the half second. With too short a wait the left key would be
    // dropped just as the second right key was.
    testsupport::waitUntil([] { return false; }, 700);
    const int back = service().nextSeq();
    emit window()->sig_sendKeyPressed(Qt::Key_Left);
    const QJsonArray asked = requestEvents(kodec::GET_PPT_ANIMATION_CURRENT_STEP_REQ, 1, back);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(bodyIn(asked.first(), QStringLiteral("get_ppt_animation_current_step_req"))
                  .value(QStringLiteral("page_num"))
                  .toInt(),
              3);
}

TEST_F(PptTurning, AnotherKeyIsRecordedWithoutANameAndTurnsNothing)
{
    imageCoursewareAt(3, 2, 2);
    const qint64 mark = reportlog::mark();
    const int since = service().nextSeq();
    emit window()->sig_sendKeyPressed(Qt::Key_Up);
    const QList<QJsonObject> written = actions(mark, "PPTMediator::slot_sendKeyPressed");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("key_name")).toString(), QString());
    EXPECT_EQ(requestCount(kodec::CHANGE_PPT_PAGE_REQ, since), 0);
    // This key starts no turn, so the buttons must not be left disabled as if one were under way.
    EXPECT_TRUE(pageButtonsEnabled());
}

TEST_F(PptTurning, ThePageShownMovesTheGoToPageBar)
{
    imageCoursewareAt(3, 0, 2);
    const qint64 mark = reportlog::mark();
    // Only the window's signal is sent. The courseware was put at page 3, so an entry of 6 can
    // come from nothing but this signal.
    emit window()->sig_pptPageChanged(6);
    EXPECT_EQ(barEntry(view<QWidget>(ModuleId::GoToPageBar)), QStringLiteral("6"));
    const QList<QJsonObject> written = actions(mark, "PPTMediator::slot_pptPageChanged");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("page")).toInt(), 6);
    EXPECT_EQ(written.first().value(QStringLiteral("currentpptid")).toString(), QStringLiteral("ppt-501"));
}

// For this class type the number is read from the page bar itself, not from the separate
// go-to-page bar as in the test before.
TEST_F(PptTurning, ThePageShownMovesTheSixSeatPageBar)
{
    enter(QStringLiteral("1001"), GlobalEnum::ClassTypeOVS);
    emit window()->sig_pptPageChanged(5);
    EXPECT_EQ(barEntry(pageBar()), QStringLiteral("5"));
}

// -- web courseware ----------------------------------------------------------------------------

TEST_F(PptTurning, AQuestionPageAsksBeforeTurningAndTurnsWhenConfirmed)
{
    webCoursewareAt(2);
    const qint64 mark = reportlog::mark();
    QString text;
    const int shown = turnAnswering([&] { next(); },
                                    [&](QWidget *dialog) {
                                        // The labels are read before the button is pressed,
                                        // because the dialog may be gone afterwards.
                                        for (const QLabel *label : dialog->findChildren<QLabel *>())
                                            text += label->text();
                                        press(dialog, "confirm");
                                    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(text.contains(QLatin1String("interactive question"))) << text.toStdString();
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")), QStringList{"webCourseware.nextSlide()"});
    // The dialog may disappear only after the turn has returned, so this waits up to three seconds
    // instead of looking once.
    EXPECT_TRUE(testsupport::waitUntil([] { return shownDialogs().isEmpty(); }, 3000));
}

TEST_F(PptTurning, TheConfirmationSitsInTheMainWindowsBottomRightCorner)
{
    webCoursewareAt(2);
    QRect geometry;
    turnAnswering([&] { previous(); },
                  [&](QWidget *dialog) {
                      // Copied while the dialog is open, since the answer that follows closes it
                      // before the position is compared.
                      geometry = dialog->geometry();
                      press(dialog, "cancel");
                  });
    const QPoint corner = topWidget.mapToGlobal(topWidget.rect().bottomRight());
    // bottomRight() is the last pixel inside the rectangle, one less than its width and height.
    // For a main window of 1000 by 600 at the origin the corner is (999, 599), so a dialog of 300
    // by 200 must start at (699, 399).
    EXPECT_EQ(geometry.topLeft(), corner - QPoint(geometry.width(), geometry.height()));
}

namespace {

class PptTurningRefused : public PptTurning, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// Both refusals must end alike: one dialog, no script, still page 2, and buttons that work. The
// parameter only chooses which button is pressed, and anything but "close" presses "cancel".
TEST_P(PptTurningRefused, ACancelledOrClosedConfirmationKeepsThePageAndReleasesTheBar)
{
    const QLatin1String how(GetParam());
    webCoursewareAt(2);
    const qint64 mark = reportlog::mark();
    const int shown = turnAnswering([&] { next(); },
                                    [&](QWidget *dialog) {
                                        if (how == QLatin1String("close"))
                                            dialogtest::press(dialogtest::closeButton(dialog));
                                        else
                                            press(dialog, "cancel");
                                    });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")).isEmpty());
    EXPECT_EQ(state().page(), 2);
    EXPECT_TRUE(pageButtonsEnabled()) << "the bar works again";
}

INSTANTIATE_TEST_SUITE_P(Answers, PptTurningRefused, ::testing::Values("cancel", "close"));

TEST_F(PptTurning, APublishedQuestionPageTurnsWithoutAsking)
{
    webCoursewareAt(2);
    // The entry must match both the courseware's id and the page shown. Page 2 is where
    // webCoursewareAt() put the room, so this one entry lifts the confirmation.
    state().publishedPages().insert(QStringLiteral("cw-71"), {2});
    const qint64 mark = reportlog::mark();
    // No dialog is expected here. The "cancel" is there for one that shows all the same: it is
    // answered, so it cannot hold up the test, and the count fails instead.
    EXPECT_EQ(turnAnswering([&] { previous(); }, [&](QWidget *dialog) { press(dialog, "cancel"); }), 0);
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_prevPage")), QStringList{"webCourseware.prevSlide()"});
}

TEST_F(PptTurning, APageWithoutAQuestionTurnsWithoutAsking)
{
    webCoursewareAt(1);
    const qint64 mark = reportlog::mark();
    EXPECT_EQ(turnAnswering([&] { next(); }, [&](QWidget *dialog) { press(dialog, "cancel"); }), 0);
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")), QStringList{"webCourseware.nextSlide()"});
}

TEST_F(PptTurning, BeforeTheClassAQuestionPageTurnsWithoutAsking)
{
    // Differs from the test that asks for a confirmation in the live status, and sets a running
    // question on top. Both would stop or delay a turn once the class has begun.
    webCoursewareAt(2, GlobalEnum::ClassTypeOVN, GlobalEnum::LiveNotBegun);
    state().exercising() = true; // not even a running question counts before the class
    const qint64 mark = reportlog::mark();
    EXPECT_EQ(turnAnswering([&] { next(); }, [&](QWidget *dialog) { press(dialog, "cancel"); }), 0);
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")), QStringList{"webCourseware.nextSlide()"});
}

TEST_F(PptTurning, TheLastPageOfWebCoursewareOnlyReleasesTheBar)
{
    // Page 3 is the last of current_page_count 3, so there is nowhere to turn to. The bar must
    // still be usable as soon as next() returns.
    webCoursewareAt(3);
    const qint64 mark = reportlog::mark();
    next();
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")).isEmpty());
    EXPECT_TRUE(pageButtonsEnabled());
}

TEST_F(PptTurning, TheFirstPageOfWebCoursewareOnlyReleasesTheBar)
{
    // The same rule at the other end: on page 1 no script may run, and the bar must be usable at
    // once.
    webCoursewareAt(1);
    const qint64 mark = reportlog::mark();
    previous();
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_prevPage")).isEmpty());
    EXPECT_TRUE(pageButtonsEnabled());
}

namespace {

// The class type, and whether a dialog is expected to show when the turn is refused.
struct RunningCase
{
    GlobalEnum::ClassType type;
    bool tip;
};

void PrintTo(const RunningCase &c, std::ostream *os)
{
    *os << "class type " << int(c.type);
}

class PptTurningWhileAQuestionRuns : public PptTurning, public ::testing::WithParamInterface<RunningCase>
{
};

} // namespace

TEST_P(PptTurningWhileAQuestionRuns, NothingTurnsAndOnlyTheOpenClassShowsTheTip)
{
    webCoursewareAt(2, GetParam().type);
    state().exercising() = true;
    const qint64 mark = reportlog::mark();
    // Called without turnAnswering(), since the tip must not hold up the turn: next() has to
    // return with the tip still open. TearDown() deletes it afterwards.
    next();
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")).isEmpty());
    EXPECT_TRUE(pageButtonsEnabled());
    const QList<KXConfirmDialog *> tips = shownDialogs();
    // Checks both kinds of class. The ASSERT also keeps first() below from being called on an
    // empty list.
    ASSERT_EQ(tips.size(), GetParam().tip ? 1 : 0);
    if (GetParam().tip) {
        EXPECT_EQ(tips.first()->parentWidget(), &topWidget);
        const QPoint corner = topWidget.mapToGlobal(topWidget.rect().bottomRight());
        EXPECT_EQ(tips.first()->geometry().topLeft(),
                  corner - QPoint(tips.first()->width(), tips.first()->height()));
    }
}

INSTANTIATE_TEST_SUITE_P(ClassTypes, PptTurningWhileAQuestionRuns,
                         ::testing::Values(RunningCase{GlobalEnum::ClassTypeOVN, false},
                                           RunningCase{GlobalEnum::ClassTypeOpen, true}));

TEST_F(PptTurning, ASecondTurnWhileTheConfirmationWaitsIsNotTaken)
{
    webCoursewareAt(2);
    const qint64 mark = reportlog::mark();
    const int shown = turnAnswering([&] { next(); },
                                    [&](QWidget *dialog) {
                                        // A key and a click come while it waits.
                                        emit window()->sig_sendKeyPressed(Qt::Key_Right);
                                        // This runs inside the answer, while the first turn is
                                        // still waiting for it. Neither the key nor the click may
                                        // open a second dialog or be kept for later: three
                                        // attempts give one confirmation and one nextSlide().
                                        next();
                                        press(dialog, "confirm");
                                    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")), QStringList{"webCourseware.nextSlide()"});
}

TEST_F(PptTurning, ARoomLeftWhileTheConfirmationWaitsCancelsTheTurn)
{
    webCoursewareAt(2);
    const qint64 mark = reportlog::mark();
    turnAnswering([&] { next(); },
                  [&](QWidget *dialog) {
                      // The room is left before the button is pressed, so the "confirm" arrives
                      // when the window it was meant for is gone. The script must then not run at
                      // all.
                      send("leave_liveroom");
                      press(dialog, "confirm");
                  });
    EXPECT_EQ(mediator->window(), nullptr);
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")).isEmpty());
}

TEST_F(PptTurning, ARoomEnteredAnewWhileTheConfirmationWaitsCancelsTheTurn)
{
    webCoursewareAt(2);
    const qint64 mark = reportlog::mark();
    // A QPointer turns null when its object is deleted. A plain pointer would keep the old
    // address, which the new window could be given again, and the comparison below could then fail
    // by chance.
    QPointer<PPTWindow> first = window();
    turnAnswering([&] { next(); },
                  [&](QWidget *dialog) {
                      send("leave_liveroom");
                      send("enter_liveroom");
                      // By now there is a window again, so finding one is not reason enough to go
                      // on with the turn. The answer belongs to the room that was left, and the
                      // new room's page must stay as it is.
                      press(dialog, "confirm");
                  });
    ASSERT_NE(mediator->window(), nullptr);
    EXPECT_NE(mediator->window(), first.data());
    EXPECT_TRUE(scripts(mark, QStringLiteral("PPTWindow::reactive_nextPage")).isEmpty());
}

TEST_F(PptTurning, AWebPageTurnedByTheBarComesBackFromTheFramesPageAsThePageChange)
{
    // The interactive courseware's pages and frames page on the service's courseware host.
    control(QStringLiteral("set_room"), {{"reactive_host", hostUrl(QStringLiteral("ppt_cn"))}});
    // Has to be set before webCoursewareAt() enters the room, since the page report expected right
    // after entering depends on it.
    Mirrow::getInstance()->m_liveConfigInfo.reactive_frames_url = hostUrl(QStringLiteral("ppt_cn")) + QStringLiteral("/frames/");
    int since = service().nextSeq();
    webCoursewareAt(1);
    // The frames page asks for the page list, shows page 1 and reports it: the mediator sends it.
    QJsonArray sent = requestEvents(kodec::CHANGE_PPT_PAGE_REQ, 1, since);
    ASSERT_EQ(sent.size(), 1) << "the frames page did not report its page";
    EXPECT_EQ(changeIn(sent.first()).value(QStringLiteral("page_num")).toInt(), 1);
    settle(2);

    // Taken anew, so that the report of page 1 from entering the room is not mistaken for the
    // turned page.
    since = service().nextSeq();
    // Page 1 has no question, so no confirmation comes in between. The turn runs in the frames
    // page, which then reports page 2, and that report is what reaches the service as the page
    // change.
    next();
    sent = requestEvents(kodec::CHANGE_PPT_PAGE_REQ, 1, since);
    ASSERT_EQ(sent.size(), 1) << "the turned page did not come back";
    const QJsonObject page = changeIn(sent.first());
    EXPECT_EQ(page.value(QStringLiteral("ppt_id")).toString(), QStringLiteral("cw-71"));
    EXPECT_EQ(page.value(QStringLiteral("page_num")).toInt(), 2);
    EXPECT_EQ(page.value(QStringLiteral("ppt_type")).toInt(), 1);
    EXPECT_EQ(page.value(QStringLiteral("original_width")).toInt(), 400);
    settle(2);
    EXPECT_EQ(state().page(), 2);
    // The question page shows its two index buttons.
    EXPECT_TRUE(view<QWidget>(ModuleId::InteractiveQuestionIndex)->isVisible());
}

// -- refresh ------------------------------------------------------------------------------------

TEST_F(PptTurning, RefreshReloadsImageCoursewareAtItsPage)
{
    imageCoursewareAt(3, 1, 2);
    const qint64 mark = reportlog::mark();
    auto *refresh = view<PPTRefreshBar>(ModuleId::CoursewareRefresh);
    ASSERT_NE(refresh, nullptr);
    // The signal is emitted directly, which leaves out the click on the bar and the confirmation
    // that the next test goes through.
    emit refresh->sig_refreshPPT();
    const QList<QJsonObject> slides = records(mark, QStringLiteral("JSCPP"), QStringLiteral("PPTWindow::gotoSlide"));
    ASSERT_EQ(slides.size(), 1);
    // The reload has to bring back the step as well as the page. Step 1 of 2 is used because a
    // reload that lost the step would start at 0.
    EXPECT_EQ(slides.first().value(QStringLiteral("goPptPage")).toInt(), 3);
    EXPECT_EQ(slides.first().value(QStringLiteral("goPptStep")).toInt(), 1);
    EXPECT_EQ(window()->requestedUrl(), viewerUrl(QStringLiteral("ppt-501")));
    const QList<QJsonObject> written = actions(mark, "PPTMediator::slot_pptRefreshView");
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().value(QStringLiteral("page")).toInt(), 3);
    EXPECT_EQ(written.first().value(QStringLiteral("currentpptid")).toString(), QStringLiteral("ppt-501"));
}

TEST_F(PptTurning, TheReloadBarBringsBackCoursewareThatCouldNotBeLoaded)
{
    imageCoursewareAt(3, 1, 2);
    layOutTeachingArea(); // the bar where the teacher sees it
    // Named, so that the object lives until the end of the test and not just for this statement.
    const enginepage::LoadTimeout loadTimeout(2000);
    // The courseware host takes the requests and never answers.
    LocalHttpServer host;
    ASSERT_TRUE(host.start());
    LocalHttpServer::Reply silent;
    silent.silent = true;
    // The double slash is needed: the base URL set below already ends in a slash, and the path
    // asked for under it begins with another.
    const QString page = QStringLiteral("/ppt//ppt-501/ppt-501.html");
    host.route(page, silent);
    PPTMediatorProbe::setPptBaseUrl(mediator, host.url(QStringLiteral("/ppt/")));
    // The teacher's click on the bar, and "Refresh" in its confirmation.
    const auto reload = [&] {
        // Set up before the click, because the confirmation opens as a result of it and must be
        // answered when it shows. The caption goes through the dialog's own tr(), so it matches
        // the text on the button in any language.
        widgetprobe::whenShown("CPptRefreshTipDlg", [](QWidget *dialog) {
            dialogtest::press(dialogtest::button(dialog, CPptRefreshTipDlg::tr("Refresh")));
        });
        dialogtest::press(view<PPTRefreshBar>(ModuleId::CoursewareRefresh)->findChild<ClickableLabel *>());
    };

    reload();
    KxWebEngineView *web = window()->webView();
    // The limit of 20 seconds is far above the load timeout of 2000 set above, so a slow machine
    // does not fail the test.
    ASSERT_TRUE(enginepage::waitForLoadFailed(web, 20000));
    EXPECT_TRUE(enginepage::html(web).contains(QStringLiteral("Click \"Refresh PPT\" to load it again.")));

    // The same colour as #2e7d32 in the page below. The two must be changed together.
    const QColor green(0x2e, 0x7d, 0x32);
    host.routePage(page, "<!DOCTYPE html><body style=\"margin:0;background:#2e7d32\"></body>");
    // The failed attempt has already been counted by the host, so only requests above this number
    // belong to the second reload.
    const int asked = host.hits(page);
    reload();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            const QImage shot = widgetprobe::shot(web);
            // The page is plain green, so more than half of the picture near that colour means it
            // has really been painted. For a picture of 800 by 400 that is more than 160000 of
            // 320000 pixels.
            return widgetprobe::countNear(shot, shot.rect(), green) > shot.width() * shot.height() / 2;
        },
        20000))
        << "the page did not come back";
    // One request for the check and one for the load, so 3 hits before need at least 5 now. More
    // than that is allowed.
    EXPECT_GE(host.hits(page), asked + 2) << "checked and loaded again";
    EXPECT_FALSE(enginepage::showsLoadFailed(web));
}

TEST_F(PptTurning, RefreshReloadsWebCoursewareFromStepZeroWithoutARecord)
{
    webCoursewareAt(2);
    // Moves the step away from 0 first, as otherwise the reset expected below could not be told
    // from a step that never changed.
    emit window()->sig_InterPptCurrentStepChange(2);
    ASSERT_EQ(state().step(), 2);
    const qint64 mark = reportlog::mark();
    emit view<PPTRefreshBar>(ModuleId::CoursewareRefresh)->sig_refreshPPT();
    EXPECT_EQ(state().step(), 0);
    // Web courseware must not be sent to the viewer address that a refresh of image courseware
    // asks for.
    EXPECT_EQ(window()->requestedUrl(), QString());
    EXPECT_TRUE(actions(mark, "PPTMediator::slot_pptRefreshView").isEmpty());
}

TEST_F(PptTurning, RefreshOnTheWhiteboardDoesNothing)
{
    onBoard(4);
    // Whatever address the window has at this point is kept and compared, so the test does not
    // depend on what was loaded before the board.
    const QString shown = window()->requestedUrl();
    const qint64 mark = reportlog::mark();
    emit view<PPTRefreshBar>(ModuleId::CoursewareRefresh)->sig_refreshPPT();
    EXPECT_EQ(window()->requestedUrl(), shown);
    EXPECT_TRUE(actions(mark, "PPTMediator::slot_pptRefreshView").isEmpty());
    EXPECT_TRUE(records(mark, QStringLiteral("JSCPP"), QStringLiteral("PPTWindow::gotoSlide")).isEmpty());
}
