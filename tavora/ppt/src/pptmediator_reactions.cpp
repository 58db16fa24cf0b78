// The courseware mediator's reactions to the courseware window (pages and steps the web page
// moved to, its pen and middle-button signals), to the go-to-page bar, the thumbnails, their
// button and the question index buttons.
#include "pptmediator.h"
#include "pptroomstate.h"

#include "pptproxy.h"
#include "pptrules.h"

#include <ppt/cpptthumbnailview.h>
#include <ppt/pptnotifications.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar_six.h>

#include <app/notify.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

namespace {

using pptroom::state;
using pptroom::onWhiteboard;
using pptroom::actionRecord;

} // namespace

// Keys the courseware surface to one page and one inner question of the current courseware.
// Without a surface it does nothing, so its callers need no check of their own.
void PPTMediator::showSurfacePage(int page, int innerIndex)
{
    if (ImageArea *surface = coursewareSurface())
        surface->setPageInfo(pageKeyOf(page, innerIndex), m_strCurrentPptID, page, innerIndex, false, false);
}

// -- pages and steps the window moved to -------------------------------------------------------------

void PPTMediator::onWindowPageMovedByClick(int nCurrentPage, int nCurrentStep, int nCurPageTotaoSteps)
{
    // The web page has moved already: nothing goes to the server.
    takePage(nCurrentPage);
    takeStep(nCurrentStep);
    m_nPageStepCounts = nCurPageTotaoSteps;
    // From here on the members are passed, not the arguments, so the labels, bars and surface all
    // show the page and step that takePage and takeStep left behind.
    if (m_pBoardSwitch)
        m_pBoardSwitch->updateLabelInfo(m_strCurrentPptID, m_nCurrentPage, m_nCurrentStep, m_nInnerIndex);
    // The cast gives null when there is no bar and also for PPTToolBar, the bar used outside a
    // six-seat room, so just the six-seat bar takes the page here.
    if (auto *six = qobject_cast<PPTToolBar_Six *>(m_pPageBar.data()))
        six->setPage(m_nCurrentPage);
    if (m_pGoIndexBar)
        m_pGoIndexBar->setPage(m_nCurrentPage);
    showThumbnailsAtPage();
    showSurfacePage(m_nCurrentPage, m_nInnerIndex);
    actionRecord("PPTMediator::onWindowPageMovedByClick", "sig_gotoNextPageByPPtAreaClick",
                 {QStringLiteral("pptID"), QStringLiteral("page"), QStringLiteral("step"), QStringLiteral("total_step")},
                 {m_strCurrentPptID, nCurrentPage, nCurrentStep, nCurPageTotaoSteps});
}

// Unlike onWindowPageMovedByClick, a click reported here is passed on, with the selector of the
// clicked element. Page and step are written straight to the members, without takePage and
// takeStep, before the call.
void PPTMediator::onWindowAreaClicked(int nCurPPtPageNum, int nCurPPtSetp, const QString &strDomSel)
{
    m_nCurrentStep = nCurPPtSetp;
    m_nCurrentPage = nCurPPtPageNum;
    slot_sendChangePptPage(m_strCurrentPptID, nCurPPtPageNum, nCurPPtSetp, strDomSel);
    actionRecord("PPTMediator::onWindowAreaClicked", "sig_pptAreaClicked",
                 {QStringLiteral("pptID"), QStringLiteral("page"), QStringLiteral("step"), QStringLiteral("DomSel")},
                 {m_strCurrentPptID, nCurPPtPageNum, nCurPPtSetp, strDomSel});
}

// Follows the web page to a new page. The sign of stepCount picks the ending: with 3 the proxy is
// asked for the page's step, with 0 step 0 is taken and passed on at once, and with a negative
// count neither happens.
void PPTMediator::onInterPptPageChange(int iCurrentPage, int stepCount)
{
    actionRecord("PPTMediator::onInterPptPageChange", "sig_InterPptCurrentPageChange", {QStringLiteral("Page")},
                 {iCurrentPage});
    takePage(iCurrentPage);
    // A new page starts at its first inner question; onQuestionIndexClicked moves the index
    // afterwards.
    takeInnerIndex(0);
    showSurfacePage(m_nCurrentPage, 0);
    if (m_pGoIndexBar) {
        m_pGoIndexBar->setMaxPage(m_nPptPageCounts, true);
        m_pGoIndexBar->setPage(m_nCurrentPage, true);
        // The button is disabled in one case: no courseware is known in either list, no id is set,
        // and yet the page count is not 0.
        m_pGoIndexBar->setBtnEnabled(!m_pptInfos.isEmpty() || !m_strCurrentPptID.isEmpty()
                                     || !m_coursewareInfos.isEmpty() || m_nPptPageCounts == 0);
    }
    // The surface and the go-to-page bar are updated even for an unknown courseware. What follows
    // needs its configuration, so without one nothing is requested or sent.
    const auto found = m_coursewareInfos.constFind(m_strCurrentPptID);
    if (m_strCurrentPptID.isEmpty() || found == m_coursewareInfos.constEnd())
        return;
    const int questions = pptrules::questionCount(*found, m_nCurrentPage);
    if (m_pQuestionIndexWidget) {
        // One question leaves nothing to choose between: 0 or 1 hides the buttons, 2 is the first
        // count that shows them.
        if (questions < 2) {
            m_pQuestionIndexWidget->hide();
        } else {
            m_pQuestionIndexWidget->setQuestionCount(questions);
            m_pQuestionIndexWidget->show();
        }
    }
    // A page beyond the courseware is never sent.
    const bool withinCourseware = m_nCurrentPage <= m_nPptPageCounts;
    if (stepCount > 0) {
        if (m_pPptProxy && withinCourseware)
            m_pPptProxy->getPPTPageStep(m_strCurrentPptID, m_nCurrentPage);
    } else if (stepCount == 0) {
        takeStep(0);
        if (withinCourseware)
            slot_sendChangePptPage(m_strCurrentPptID, m_nCurrentPage, 0, QString());
    }
}

// Step 0 is left to onInterPptPageChange, which passes it on itself for a page without steps. Any
// other step is kept even when the page lies beyond the courseware, but is then not sent.
void PPTMediator::onInterPptStepChange(int iCurrentStep)
{
    if (iCurrentStep == 0)
        return;
    takeStep(iCurrentStep);
    if (m_nCurrentPage <= m_nPptPageCounts)
        slot_sendChangePptPage(m_strCurrentPptID, m_nCurrentPage, iCurrentStep, QString());
}

void PPTMediator::onWindowStepCounts(int nStepCounts)
{
    m_nPageStepCounts = nStepCounts;
}

// onGoIndexPage compares a typed board with this id, so a board the window has already moved to is
// not asked for again.
void PPTMediator::onWindowWhiteBoardID(int nBoardID)
{
    m_nWhiteBoardID = nBoardID;
}

void PPTMediator::onWindowTextFont(const QFont &font)
{
    m_textFont = font;
}

// -- pen and middle button ---------------------------------------------------------------------------

void PPTMediator::onWindowPenSelected()
{
    notify::send<notify::RecordMouse>();
}

void PPTMediator::onWindowPenUnSelected()
{
    notify::send<notify::UnrecordMouse>();
}

void PPTMediator::onWindowMiddleButton()
{
    if (onWhiteboard())
        return;
    ImageArea *surface = coursewareSurface();
    // Not while a stroke is being drawn.
    if (surface && m_pToolBar && !surface->isPaint())
        m_pToolBar->togglePptAreaCanClick();
}

// -- the bars, the thumbnails, the question index buttons ----------------------------------------

void PPTMediator::onGoIndexPage(int nPage)
{
    static const char *const function = "PPTMediator::onGoIndexPage";
    // The same bar serves both views: on the courseware the number is a page, on the whiteboard it
    // names a board.
    if (!onWhiteboard()) {
        actionRecord(function, "sig_sendPage",
                     {QStringLiteral("currentPPtID"), QStringLiteral("page"), QStringLiteral("isInterPpt")},
                     {m_strCurrentPptID, nPage, m_bIsInterActivePPt});
        // The record above keeps the number as typed; the turn uses the one fitted to the page
        // count.
        const int page = pptrules::clampPage(nPage, m_nPptPageCounts);
        if (m_bIsInterActivePPt) {
            // gotoWebPage looks the courseware up with operator[], which would insert an empty
            // entry for an unknown id, so the id is checked first. This exit also skips
            // restorePageView.
            if (m_strCurrentPptID.isEmpty() || !m_coursewareInfos.contains(m_strCurrentPptID))
                return;
            gotoWebPage(page);
        } else {
            // The page changes when the step answer comes.
            m_bPageRequested = true;
            if (m_pPptProxy)
                m_pPptProxy->getPPTPageStep(m_strCurrentPptID, page);
        }
    } else {
        const int board = pptrules::typedBoard(nPage);
        // A number that leads to the current board sends nothing, though the record is still
        // written.
        if (board != m_nWhiteBoardID)
            slot_sendChageBoard(board);
        actionRecord(function, "sig_sendPage", {QStringLiteral("board_type"), QStringLiteral("boardID")},
                     {QStringLiteral("WHITE_BOARD"), board});
    }
    restorePageView();
}

void PPTMediator::onThumbnailClicked(int nPage)
{
    static const char *const function = "PPTMediator::onThumbnailClicked";
    actionRecord(function, "sig_changePptNum",
                 {QStringLiteral("currentPPtID"), QStringLiteral("page"), QStringLiteral("bIsInterActivePPt")},
                 {m_strCurrentPptID, nPage, m_bIsInterActivePPt});
    if (m_pBoardSwitch)
        m_pBoardSwitch->disableOtherLabels();
    if (!m_bIsInterActivePPt) {
        restorePageView();
        // The flag is set before the request goes out, so the answer finds it set however soon it
        // comes.
        m_bPageRequested = true;
        if (m_pPptProxy)
            m_pPptProxy->getPPTPageStep(m_strCurrentPptID, nPage);
    } else if (!m_strCurrentPptID.isEmpty() && m_coursewareInfos.contains(m_strCurrentPptID)) {
        gotoWebPage(nPage);
    } else {
        CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("tip")},
                                       {QString::fromLatin1(function),
                                        QStringLiteral("m_strCurrentPptID is empty or m_coursewareInfos not contains")},
                                       QStringLiteral("FLAG"));
    }
}

void PPTMediator::onThumbnailsShown(bool bShow)
{
    if (m_pThumbnailView)
        m_pThumbnailView->setViewShow(bShow);
}

// The buttons count from 1, the web page from 0: button 2 of 3 sends inner index 1 to the window,
// while 0 and 4 are ignored. The new index then goes to the configuration, the surface and the
// board label.
void PPTMediator::onQuestionIndexClicked(int index)
{
    if (!m_pPptWindow || m_strCurrentPptID.isEmpty() || !m_coursewareInfos.contains(m_strCurrentPptID))
        return;
    const int questions = pptrules::questionCount(m_coursewareInfos.value(m_strCurrentPptID), m_nCurrentPage);
    if (index < 1 || index > questions)
        return;
    m_pPptWindow->reactive_innerGotoIndex(index - 1);
    takeInnerIndex(index - 1);
    // The configuration keeps its inner index for the courseware list.
    m_coursewareInfos[m_strCurrentPptID].extra3 = m_nInnerIndex;
    showSurfacePage(m_nCurrentPage, m_nInnerIndex);
    if (m_pBoardSwitch)
        m_pBoardSwitch->updateLabelInfo(m_strCurrentPptID, m_nCurrentPage, m_nCurrentStep, m_nInnerIndex);
}

// Callers must have checked that the current id is in m_coursewareInfos. The current page is not
// changed here: onInterPptPageChange takes it when the window reports the move.
void PPTMediator::gotoWebPage(int page)
{
    // The page being left decides, not the target.
    const coursewareInfo &courseware = m_coursewareInfos[m_strCurrentPptID];
    const pptrules::WebTurn turn = pptrules::webTurn(
        state()->getLiveStatus() == GlobalEnum::LiveBegun, pptrules::pageHasQuestion(courseware, m_nCurrentPage),
        m_bExercising, pptrules::isPublished(m_publishedPages, m_strCurrentPptID, m_nCurrentPage));
    if (turn == pptrules::WebTurn::Blocked) {
        showTurnBlockedTip();
        return;
    }
    if (turn == pptrules::WebTurn::Confirm && !confirmTurn())
        return;
    // Tested after the confirmation, not before: the room may be left while the question is open,
    // and dropWindow then clears this pointer.
    if (m_pPptWindow)
        m_pPptWindow->reactive_gotoSlide(page);
}
