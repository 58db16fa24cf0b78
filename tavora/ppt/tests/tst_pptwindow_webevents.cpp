// The courseware window fed by the real messages of the service's pages: the viewer page's
// finished slides (after the page buttons, after a click in the page, on the whiteboard), a click
// in the page's step area, and the frames page of interactive courseware with its page list.
#include "windowtestsupport.h"

#include <ppt/pptwindow.h>
#include <player/kxwebengineview.h>

#include <common/webcourseware.h>
#include <corekit/datasingleton.h>
#include <mirrow/mirrow.h>
#include <wirelink/coursewareinfo.h>

#include <testsupport/waituntil.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace windowtest;

namespace {

// A three-page record whose only questions are the two on "quiz-1". Pages are counted from 1 in
// the window, so names[1] is page 2. The tests below build on these numbers: page 2 must report
// three steps for its two questions, and page 3, with none, must report one.
coursewareInfo serviceCourseware()
{
    coursewareInfo info;
    info.courseware_id = QStringLiteral("cw-71");
    info.courseware_name = QStringLiteral("Forces quiz");
    info.base_url = hostUrl(QStringLiteral("ppt_cn")) + QStringLiteral("/reactive/cw-71/");
    info.page_count = 3;
    const char *names[] = {"intro", "quiz-1", "summary"};
    const int questions[] = {0, 2, 0};
    for (int i = 0; i < 3; ++i) {
        coursewarePageInfo page;
        page.page_name = QLatin1String(names[i]);
        page.question_count = questions[i];
        page.has_question = questions[i] > 0;
        info.pages << page;
    }
    return info;
}

// The object a page-list answer script hands the page.
QJsonObject pageListOf(const QString &script)
{
    // The answer is a script call around a JSON object. The prefix and the last character, the
    // closing bracket, are cut off and the rest is parsed. Anything after that bracket, such as a
    // semicolon, would leave the bracket in the text, and the parse would give an empty object.
    const QString prefix = QStringLiteral("webCourseware.pageListRes(");
    return QJsonDocument::fromJson(script.mid(prefix.size(), script.size() - prefix.size() - 1).toUtf8()).object();
}

} // namespace

using PptWindowWebEvents = WindowTest;

TEST_F(PptWindowWebEvents, AFinishedSlideAfterThePageButtonsSendsThePageBack)
{
    // Page 4 is the current page here, and the turn below asks for page 5, so the page being asked
    // for and the page to return to can be told apart.
    loadViewer(QStringLiteral("ppt-501"), 4);
    m_window->setCurrentStep(0);
    QSignalSpy counts(m_window.get(), &PPTWindow::sig_updateCurrentStepCounts);
    QSignalSpy turned(m_window.get(), &PPTWindow::sig_gotoNextPageByPPtAreaClick);
    // Taken before the turn, so that pageCalls looks only at calls made from here on and not at
    // those of the loading.
    const int since = service().nextSeq();
    m_window->gotoSlide(5, 0, 0, QString()); // the page answers for page 5 (one step)
    ASSERT_TRUE(counts.wait(20000));
    EXPECT_EQ(counts.at(0).at(0).toInt(), 1);
    // Sent back to page 4, which answers with its own step count.
    const QJsonArray calls = pageCalls(QStringLiteral("gotoStep"), since, 2);
    ASSERT_EQ(calls.size(), 2);
    // The step comes first and the page second: {0, 4} is step 0 of page 4. The first call, at
    // index 0, is the turn to page 5 itself.
    EXPECT_EQ(calls.at(1).toObject().value(QStringLiteral("args")).toArray(), (QJsonArray{0, 4}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return counts.size() == 2; }, 20000));
    EXPECT_EQ(counts.at(1).at(0).toInt(), 0);
    EXPECT_EQ(m_window->currentPage(), 4);
    EXPECT_TRUE(turned.isEmpty());
}

TEST_F(PptWindowWebEvents, AFinishedSlideAfterAClickInThePageMakesItsPageCurrent)
{
    loadViewer(QStringLiteral("ppt-501"), 4);
    // The flag has to be cleared before the turn, because the slide finishes later and is judged
    // by the flag: as a click in the page, it moves the window on instead of being sent back.
    DataSingleton::Instance()->setPPtPageStepChangeByBtnClicked(false);
    QSignalSpy turned(m_window.get(), &PPTWindow::sig_gotoNextPageByPPtAreaClick);
    // A step other than 0 to start from, so that the check for step 0 at the end shows a real
    // reset.
    m_window->setCurrentStep(2);
    m_window->gotoSlide(6, 0, 0, QString());
    ASSERT_TRUE(turned.wait(20000));
    EXPECT_EQ(turned.at(0), (QList<QVariant>{6, 0, 2}));
    EXPECT_EQ(m_window->currentPage(), 6);
    EXPECT_EQ(m_window->currentStep(), 0);
}

TEST_F(PptWindowWebEvents, OnTheWhiteboardAFinishedSlideIsOnlyReported)
{
    loadViewer(QStringLiteral("ppt-501"), 4);
    DataSingleton::Instance()->setBoardStatus(DataSingleton::BoardWhiteboard);
    // This spy proves that the page's message did arrive. Without waiting for it, the two empty
    // spies below would pass merely because nothing had happened yet.
    QSignalSpy finished(m_window->webView(), &KxWebEngineView::sig_pptSlideFinish);
    QSignalSpy counts(m_window.get(), &PPTWindow::sig_updateCurrentStepCounts);
    QSignalSpy turned(m_window.get(), &PPTWindow::sig_gotoNextPageByPPtAreaClick);
    m_window->gotoSlide(5, 0, 0, QString());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(counts.isEmpty());
    EXPECT_TRUE(turned.isEmpty());
    EXPECT_EQ(m_window->currentPage(), 4);
}

TEST_F(PptWindowWebEvents, AClickInThePageStepsItAndComesBackAsAnAreaClick)
{
    loadViewer(QStringLiteral("ppt-501"), 2); // page 2 has one animation step
    m_window->setPPtAreaCanClick(true);
    QSignalSpy clicked(m_window.get(), &PPTWindow::sig_pptAreaClicked);
    QSignalSpy pressed(m_window->webView(), &KxWebEngineView::sig_mousePressEvent);
    // The page's step area is its lower part.
    QTest::mouseClick(m_window->webView(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 650));
    // The press is delivered inside mouseClick, so it is checked without waiting. The area click
    // has to travel to the page and back, which is why it gets a wait below.
    ASSERT_EQ(pressed.size(), 1);
    // A press in the page: the next step is the page's own.
    EXPECT_FALSE(DataSingleton::Instance()->getPPtPageStepChangeByBtnClicked());
    ASSERT_TRUE(clicked.wait(20000));
    EXPECT_EQ(clicked.at(0), (QList<QVariant>{2, 1, QStringLiteral("#step-2-1")}));
}

TEST_F(PptWindowWebEvents, TheFramesPageGetsItsPageListAndReportsItsPagesAndSteps)
{
    // Quotes, a backslash and apostrophes would each end or bend a string literal in a script if
    // they were pasted in unescaped. The name has to reach the page unchanged.
    Mirrow::getInstance()->m_pJoinRoomInfo->nickname = QStringLiteral("Lin \"Wei\" \\ 'Teacher'");
    const coursewareInfo info = serviceCourseware();
    // Record, page, step and inner index are set before the frames page loads, because the page
    // asks for its list while loading and the answer is built from what the window holds then.
    m_window->setCoursewareInfo(info);
    m_window->setCurrentPage(2);
    m_window->setCurrentStep(1);
    m_window->setInnerIndex(1);
    QSignalSpy pageChanged(m_window.get(), &PPTWindow::sig_InterPptCurrentPageChange);
    QSignalSpy stepChanged(m_window.get(), &PPTWindow::sig_InterPptCurrentStepChange);
    const int since = service().nextSeq();
    loadFrames();

    const QJsonArray answers = pageCalls(QStringLiteral("pageListRes"), since);
    ASSERT_EQ(answers.size(), 1);
    const QJsonObject received = answers.at(0).toObject().value(QStringLiteral("args")).toArray().at(0).toObject();
    // Page 2, step 1 and inner index 1 are the values set above. Both sides are parsed objects, so
    // neither key order nor spacing can make them differ.
    EXPECT_EQ(received, pageListOf(corekit::getPageListResJson(info, 2, 1, 1, false)));
    EXPECT_EQ(received.value(QStringLiteral("url_params")).toObject().value(QStringLiteral("nickname")).toString(),
              QStringLiteral("Lin \"Wei\" \\ 'Teacher'"));

    // Page 2 holds two questions: three steps, the page first and the step count second.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !pageChanged.isEmpty() && !stepChanged.isEmpty(); }, 20000));
    EXPECT_EQ(pageChanged.at(0), (QList<QVariant>{2, 3}));
    EXPECT_EQ(stepChanged.at(0).at(0).toInt(), 1);
    EXPECT_EQ(m_window->currentStep(), 1);

    // One row for each command to the page: the window's method, the page function it must reach
    // and the exact arguments. The names differ on the two sides, for example reactive_prevPage
    // and prevSlide.
    struct Call
    {
        std::function<void()> make;
        QString fn;
        QJsonArray args;
    };
    const Call calls[] = {
        {[&] { m_window->reactive_gotoSlide(3); }, QStringLiteral("gotoSlide"), QJsonArray{3}},
        {[&] { m_window->reactive_prevPage(); }, QStringLiteral("prevSlide"), QJsonArray{}},
        {[&] { m_window->reactive_nextPage(); }, QStringLiteral("nextSlide"), QJsonArray{}},
        {[&] { m_window->reactive_innerGotoIndex(1); }, QStringLiteral("innerGotoIndex"), QJsonArray{1}},
    };
    for (const Call &call : calls) {
        // A new mark for each command, so that the size check counts this command's calls and not
        // those of the rows before.
        const int mark = service().nextSeq();
        call.make();
        const QJsonArray seen = pageCalls(call.fn, mark);
        ASSERT_EQ(seen.size(), 1) << call.fn.toStdString();
        EXPECT_EQ(seen.at(0).toObject().value(QStringLiteral("args")).toArray(), call.args) << call.fn.toStdString();
    }
    // The turn to page 3 came back from the page: one step there.
    ASSERT_TRUE(testsupport::waitUntil([&] { return m_window->currentPage() == 3; }, 20000));
    // Looked up with contains, since the spy already holds the report for page 2 from the loading.
    EXPECT_TRUE(pageChanged.contains(QList<QVariant>{3, 1}));
}

TEST_F(PptWindowWebEvents, APageListRequestBeforeTheRecordGetsNoAnswer)
{
    const int since = service().nextSeq();
    loadFrames();
    // The request must have been seen first. Only then does the missing answer mean that the
    // window kept silent without a record, and not that the page never asked.
    ASSERT_EQ(sentMessages(QStringLiteral("reactive_page_list_req"), since).size(), 1);
    EXPECT_TRUE(pageCalls(QStringLiteral("pageListRes"), since, 1, 1500).isEmpty());
}
