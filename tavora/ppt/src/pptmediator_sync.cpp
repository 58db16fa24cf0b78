// The courseware mediator's page synchronisation: courseware opened from the cloud disk, the
// answer to the own page change, the teacher's page as students follow it, the step answer, the
// whiteboard switch, the class begin and the live status.
#include "pptmediator.h"
#include "pptroomstate.h"

#include "pptchangeinfo.h"
#include "pptinterests.h"
#include "pptproxy.h"
#include "pptrules.h"

#include <ppt/coursewareaddress.h>
#include <ppt/cpptselectview.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptnotifications.h>
#include <ppt/ppttabview.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar_six.h>

#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <common/classmode.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <login/loginnotifications.h>

#include <QDebug>

namespace {

using pptroom::state;
using pptroom::classBegun;
using pptroom::onWhiteboard;
using pptroom::isSixSeat;

// The size every page change of web courseware goes with.
constexpr int WebCoursewareWidth = 400;
constexpr int WebCoursewareHeight = 300;

// Records from m_pptInfos and m_cloudPptInfos go out with innerIndex 0 and pptType 0. Web
// courseware from m_coursewareInfos goes out with the current inner index and pptType 1.
PptChangeInfo changeOf(const QString &id, int page, int step, QSize size, int pageCount, const QString &name,
                       const QString &msgNo, int innerIndex, int pptType)
{
    PptChangeInfo info;
    info.pptID = id;
    info.goPage = page;
    info.goStep = step;
    info.width = size.width();
    info.height = size.height();
    info.pageCount = pageCount;
    info.pptName = name;
    info.msgNo = msgNo;
    info.innerIndex = innerIndex;
    info.pptType = pptType;
    return info;
}

} // namespace

// -- courseware from the cloud disk ----------------------------------------------------------------

void PPTMediator::onChangePptFromCloudDisk(INotification *n)
{
    // Cleared before the body is looked at, so a notification without a body ends a pending page
    // request too.
    m_bPageRequested = false;
    const changePptPage *change = notify::bodyOf<notify::ChangePptFromCloudDisk>(n);
    if (!change)
        return;
    const QString id = change->ppt_id;
    // The id is the key of the maps used below, so an empty one is reported and dropped before any
    // record or size is stored under it.
    if (id.isEmpty()) {
        CoreKit::Instance()->logReport(
            {QStringLiteral("function"), QStringLiteral("notify_name"), QStringLiteral("error")},
            {QStringLiteral("PPTMediator::handleNotification"), n->getName(), QStringLiteral("pptid is empty")},
            QStringLiteral("FLAG"));
        return;
    }
    const QSize size(change->width, change->height);
    if (m_pptInfos.contains(id)) {
        // The room's own courseware opens where it was left.
        const ppt &record = m_pptInfos[id];
        // Place, size and name come from the stored record, not from the notification. With a
        // record at page 5, step 2, the request asks for page 5, step 2, whatever the body holds.
        if (m_pPptProxy)
            m_pPptProxy->pptChange(changeOf(id, record.page_num, record.step, QSize(record.width, record.height),
                                            record.page_count, record.ppt_name, m_strMsgNo, 0, 0));
    } else {
        // The record is made once per id. Opening the same courseware again keeps the first
        // record, while the request below still asks for page 1, step 0 with the sizes of this
        // notification.
        if (!m_cloudPptInfos.contains(id)) {
            ppt record;
            record.ppt_id = id;
            record.ppt_name = change->ppt_name;
            record.page_num = 1;
            record.page_count = change->page_count;
            record.height = change->height;
            record.width = change->width;
            m_cloudPptInfos.insert(id, record);
        }
        // The first size seen for an id stays. The window gets the map again only when an entry
        // was added, since otherwise nothing in it has changed here.
        if (!m_pptOriginalSizes.contains(id)) {
            m_pptOriginalSizes.insert(id, size);
            if (m_pPptWindow)
                m_pPptWindow->setPptSizes(m_pptOriginalSizes);
        }
        if (m_pPptProxy)
            m_pPptProxy->pptChange(changeOf(id, 1, 0, size, change->page_count, change->ppt_name, m_strMsgNo, 0, 0));
    }

    if (m_pPptWindow) {
        m_pPptWindow->setUrl(coursewareaddress::pageUrl(m_strPptBaseUrl, id), false);
        // The cast gives null for a missing bar as well as for a bar of another kind, so one test
        // covers both.
        if (auto *six = qobject_cast<PPTToolBar_Six *>(m_pPageBar.data())) {
            six->setMaxPage(change->page_count);
            six->setPage(1);
        }
        if (m_pGoIndexBar) {
            m_pGoIndexBar->setMaxPage(change->page_count, true);
            m_pGoIndexBar->setPage(1);
        }
    }
    // These values hold until the answer arrives: onChangePptPageRes then overwrites id, page,
    // step and count with what the answer carries.
    takePageCount(change->page_count);
    takePage(1);
    takeStep(0);
    takeCurrentPptID(id);
    if (m_pBoardSwitch)
        m_pBoardSwitch->addLabel(1, id, change->ppt_name, 1, 0, 0);
    if (isSixSeat()) {
        if (m_pToolBar)
            m_pToolBar->setDrawButtonsEnabled(true);
        if (m_pPageBar)
            m_pPageBar->setBtnEnabled(true);
    }
    // This has to follow the insertion above: the view gets both maps, and a courseware opened for
    // the first time is in m_cloudPptInfos only from then on.
    if (m_pPptSelectView) {
        m_pPptSelectView->setCurrentCoursewareId(id);
        m_pPptSelectView->selectPpt(id, m_pptInfos, m_cloudPptInfos);
    }
    if (m_pThumbnailView)
        m_pThumbnailView->setCollapsed(true);
    if (m_pThumbViewBtn)
        m_pThumbViewBtn->setSelect(false);
    // Publishing goes off with the change of courseware. onChangePptPageRes turns it on again once
    // the page is known to hold a question and the class has begun.
    if (m_pPublishQuesWid)
        m_pPublishQuesWid->setPublishEnabled(false);
}

// -- the answer to the own page change -------------------------------------------------------------

void PPTMediator::onChangePptPageRes(INotification *n)
{
    const changePptPage *change = notify::bodyOf<notify::ChangePptPageRes>(n);
    // An answer counts only when its extra equals m_strMsgNo, the string the requests in this file
    // carry as msgNo. Other answers change nothing.
    if (!change || change->extra != m_strMsgNo)
        return;
    qDebug().noquote() << QStringLiteral("qqq*********CHANGE_PPT_PAGE_RES******pptID-%1--nPptPageCounts--%2"
                                         "--nCurrentPage--%3--nCurrentStep--%4")
                              .arg(change->ppt_id)
                              .arg(change->page_count)
                              .arg(change->page_num)
                              .arg(change->page_step);
    // The body is the sender's for this delivery, and the snapshot below lets others run first.
    const changePptPage answer = *change;
    // The snapshot must come before takePage, while m_nCurrentPage still names the page being
    // left. A step change within a page, say from page 3 step 1 to page 3 step 2, takes none.
    if (m_pPptWindow && answer.page_num != m_nCurrentPage)
        takePageSnapshot();
    if (m_pPptWindow && onWhiteboard()) {
        // The answer is about courseware, so a room on the whiteboard goes back to the courseware
        // side first. The window is tested again after the switch in case that call let it go, and
        // the page then takes clicks according to the tool bar's mouse mode.
        switchBoard(0, DataSingleton::BoardCourseware);
        if (m_pPptWindow)
            m_pPptWindow->setPPtAreaCanClick(isPptAreaClickSelected());
    }
    // All four values are taken before the branches below, which look up the courseware by
    // m_strCurrentPptID and test the question on m_nCurrentPage.
    takeCurrentPptID(answer.ppt_id);
    takePage(answer.page_num);
    takeStep(answer.page_step);
    takePageCount(answer.page_count);

    // Being in m_coursewareInfos is what makes courseware interactive here. The flag set in either
    // branch decides the surface's instruments, the slide move and the bar's hold mode further
    // down.
    if (m_coursewareInfos.contains(m_strCurrentPptID)) {
        m_bIsInterActivePPt = true;
        m_strCurCoursewareId = m_strCurrentPptID;
        if (m_pPublishQuesWid) {
            // Three things must hold for publishing: the courseware's record is found, its current
            // page has a question and the class has begun. The pointer is tested first because
            // pageHasQuestion takes a reference.
            const coursewareInfo *courseware = currentCourseware();
            m_pPublishQuesWid->setPublishEnabled(courseware && pptrules::pageHasQuestion(*courseware, m_nCurrentPage)
                                                 && classBegun());
            m_pPublishQuesWid->setPublishing(m_bExercising);
        }
    } else {
        m_bIsInterActivePPt = false;
        if (m_pQuestionIndexWidget)
            m_pQuestionIndexWidget->hide();
        if (m_pPublishQuesWid)
            m_pPublishQuesWid->setPublishEnabled(false);
    }

    if (ImageArea *surface = coursewareSurface())
        surface->setInstrumentsFlag(m_bIsInterActivePPt);
    if (m_pGoIndexBar)
        m_pGoIndexBar->update();
    // The window is told to move only for courseware that is not interactive, and only while the
    // room state says the page or step change came from a button.
    if (m_pPptWindow && !m_bIsInterActivePPt && state()->getPPtPageStepChangeByBtnClicked())
        m_pPptWindow->gotoSlide(m_nCurrentPage, m_nCurrentStep, m_nInnerIndex, QString());
    if (m_pPptWindow && isSixSeat()) {
        m_pPptWindow->updatePptPosition(m_strCurrentPptID);
        if (m_pPageBar)
            m_pPageBar->update();
    }

    // The thumbnails are brought to the new courseware first and then placed at its page, so both
    // calls need the id and page taken above.
    refreshThumbnailsOfCourseware();
    showThumbnailsAtPage();
    if (m_pPageBar) {
        m_pPageBar->setHoldMode(m_bIsInterActivePPt);
        m_pPageBar->setBtnEnabled(true);
    }
    if (m_pBoardSwitch) {
        // The label stores page, step and inner index as they are now, so it has to be updated
        // after the answer's values were taken.
        m_pBoardSwitch->updateLabelInfo(m_strCurrentPptID, m_nCurrentPage, m_nCurrentStep, m_nInnerIndex);
        m_pBoardSwitch->enableLabels();
    }
    if (m_pGoIndexBar)
        m_pGoIndexBar->setMaxPage(m_nPptPageCounts, true);
}

// -- the teacher's page, as a student follows it -----------------------------------------------------

void PPTMediator::onChangePptPageBroadcast(INotification *n)
{
    const changePptPage *change = notify::bodyOf<notify::ChangePptPageBroadcast>(n);
    // Only students follow the broadcast. In any other role the handler returns here and leaves
    // page, step and courseware alone.
    if (!change || !state()->isStudent())
        return;
    const QString id = change->ppt_id;
    // Courseware in neither map gets a record at the teacher's page and step. An id already known
    // keeps its record, and the new place then goes only into the current page and step below.
    if (!m_pptInfos.contains(id) && !m_cloudPptInfos.contains(id)) {
        ppt record;
        record.ppt_id = id;
        record.ppt_name = change->ppt_name;
        record.page_num = change->page_num;
        record.step = change->page_step;
        record.page_count = change->page_count;
        record.height = change->height;
        record.width = change->width;
        m_cloudPptInfos.insert(id, record);
    }
    // As with courseware from the cloud disk, the first size for an id stays. Here the window gets
    // the map at every broadcast, not just after an insertion.
    if (!m_pptOriginalSizes.contains(id))
        m_pptOriginalSizes.insert(id, QSize(change->width, change->height));

    const QString address = coursewareaddress::pageUrl(m_strPptBaseUrl, id);
    if (m_pPptWindow) {
        m_pPptWindow->setPptSizes(m_pptOriginalSizes);
        // Coming from the whiteboard, the address is set only in a running class, but the side is
        // switched either way. Before the class the page stays unloaded until onLiveStatusChanged
        // loads the current courseware.
        if (onWhiteboard()) {
            if (classBegun())
                m_pPptWindow->setUrl(address, false);
            switchBoard(0, DataSingleton::BoardCourseware);
        }
    }
    // There are three cases. With A current in a running class, a broadcast of A at page 3 only
    // moves the slide, while one of B makes B current and loads it. Before the class B's id is
    // just remembered. An empty current id counts as a different courseware.
    if (!m_strCurrentPptID.isEmpty() && id == m_strCurrentPptID) {
        if (m_pPptWindow && classBegun())
            m_pPptWindow->gotoSlide(change->page_num, change->page_step, m_nInnerIndex, change->dom_selector);
    } else if (classBegun()) {
        takeCurrentPptID(id);
        loadPptUrl(address, id, false);
        if (m_pPptWindow) {
            m_pPptWindow->showBoard(false, 0);
            // The six seat room places the page by the size in the broadcast, not by the one
            // stored in m_pptOriginalSizes.
            if (isSixSeat())
                m_pPptWindow->updatePptPositionByXY(id, change->width, change->height);
        }
        if (ImageArea *surface = coursewareSurface())
            surface->setPageInfo(pageKeyOf(change->page_num, m_nInnerIndex), id, change->page_num, m_nInnerIndex,
                                 false, false);
    } else {
        takeCurrentPptID(id);
    }
    // Page and step are also taken before the class begins, so that onLiveStatusChanged can go to
    // the teacher's last known place when it starts.
    if (m_pPptWindow) {
        takePage(change->page_num);
        takeStep(change->page_step);
    }
    if (m_pToolBar)
        m_pToolBar->setDrawButtonsEnabled(true);
}

// -- the step answer, the whiteboard, the class begin ---------------------------------------------

void PPTMediator::onGetPptPageSteps(INotification *n)
{
    const ppt *step = notify::bodyOf<notify::GetPptPageSteps>(n);
    if (!step)
        return;
    // The page asked for by a bar or a thumbnail is asked for now, at the step it is at.
    m_bPageRequested = false;
    // The body supplies page and step only; the request is made for the courseware current at this
    // moment.
    slot_sendChangePptPage(m_strCurrentPptID, step->page_num, step->step, QString());
}

void PPTMediator::onChangeBoard(INotification *n)
{
    const changeBoard *change = notify::bodyOf<notify::ChangeBoard>(n);
    if (!change || !m_pPptWindow)
        return;
    // Copied out of the body because the snapshot below lets others run, and the body may not
    // outlast that.
    const int boardId = change->board_id;
    // Asking for the board already shown takes no snapshot, but still goes through the switch and
    // the page info below.
    if (boardId != m_nBoardIDShown) {
        takePageSnapshot();
        // Others ran while the snapshot waited: the room may be gone.
        if (!m_pPptWindow)
            return;
    }
    // Set only after the snapshot, so that m_nBoardIDShown still names the old board while the
    // snapshot is taken.
    m_nBoardIDShown = boardId;
    switchBoard(boardId, DataSingleton::BoardWhiteboard);
    // The window's switch has made the board current (sig_updateWhiteBoardID).
    if (ImageArea *board = whiteboardSurface())
        board->setPageInfo(QLatin1Char('/') + whiteboardCacheKey(boardId), QString::number(m_nWhiteBoardID), boardId,
                           0, true, true);
    if (m_pGoIndexBar)
        m_pGoIndexBar->setPage(boardId, true);
    if (m_pBoardSwitch)
        m_pBoardSwitch->enableLabels();
}

void PPTMediator::onClassBegin(INotification *)
{
    // There is no courseware place to send while the whiteboard is up or no courseware is current,
    // so the class begin then sends nothing.
    if (onWhiteboard() || !m_pPptProxy || m_strCurrentPptID.isEmpty())
        return;
    const QString &id = m_strCurrentPptID;
    if (m_pptInfos.contains(id)) {
        const ppt &record = m_pptInfos[id];
        // Page and step are the current ones, not the record's, so the class starts at the page
        // open now. Size, count and name still come from the record.
        m_pPptProxy->pptChange(changeOf(id, m_nCurrentPage, m_nCurrentStep, QSize(record.width, record.height),
                                        record.page_count, record.ppt_name, m_strMsgNo, 0, 0));
    } else if (m_coursewareInfos.contains(id)) {
        const coursewareInfo &courseware = m_coursewareInfos[id];
        // Web courseware goes with the fixed 400 by 300 size, and with its inner index, which the
        // branch above sends as 0.
        m_pPptProxy->pptChange(changeOf(id, m_nCurrentPage, m_nCurrentStep,
                                        QSize(WebCoursewareWidth, WebCoursewareHeight), courseware.page_count,
                                        courseware.courseware_name, m_strMsgNo, m_nInnerIndex, 1));
    }
}

// -- the live status -----------------------------------------------------------------------------

void PPTMediator::onLiveStatusChanged(INotification *n)
{
    const int *body = notify::bodyOf<notify::LiveStatusChanged>(n);
    if (!body)
        return;
    const int status = *body;
    // All decisions below use the status in the body and do not ask classBegun(), so they do not
    // depend on whether the room state has been updated yet.
    const bool begun = status == GlobalEnum::LiveBegun;
    if (m_pToolBar) {
        // The buttons that serve only while the class runs.
        m_pToolBar->setInteractiveEnabled(begun);
        m_pToolBar->setStuManagementEnabled(begun);
    }
    if (state()->isTeacher()) {
        // Without a record for the current courseware the publish button is left as it was. With
        // one, it needs both a question on the page and a running class.
        if (const coursewareInfo *courseware = currentCourseware()) {
            if (m_pPublishQuesWid)
                m_pPublishQuesWid->setPublishEnabled(pptrules::pageHasQuestion(*courseware, m_nCurrentPage) && begun);
        }
        // This runs for every status other than begun, so a class not yet started withdraws the
        // right just as a finished one does.
        if (!begun && isSixSeat()) {
            // Drawing rights end with the class.
            grant_user_info grant;
            grant.user_id = state()->getGrantUser();
            grant.granted = false;
            grant.handled_by_list = false;
            notify::send<notify::GrantUpDown>(&grant);
        }
    } else if (state()->isStudent()) {
        if (begun) {
            // The class is shown whichever side the board is on.
            if (m_pPptTabView)
                m_pPptTabView->setCurrentIndex(1, 0);
            if (!onWhiteboard()) {
                if (m_pPptWindow)
                    m_pPptWindow->gotoSlide(m_nCurrentPage, m_nCurrentStep, m_nInnerIndex, QString());
                loadPptUrl(coursewarePageUrl(m_strCurrentPptID), m_strCurrentPptID, m_bIsInterActivePPt);
                if (m_pPptWindow) {
                    // An empty id has no record to take a size from, so the page is placed only
                    // when some courseware is current.
                    if (isSixSeat() && !m_strCurrentPptID.isEmpty()) {
                        const QSize size = recordSize(m_strCurrentPptID);
                        m_pPptWindow->updatePptPositionByXY(m_strCurrentPptID, size.width(), size.height());
                    }
                    m_pPptWindow->showBoard(false, 0);
                }
            } else if (m_pPptWindow) {
                m_pPptWindow->showBoard(true, m_nWhiteBoardID);
            }
        } else if (m_pPptTabView && status == GlobalEnum::LiveNotBegun) {
            // Only these two statuses bring the student back to tab 0. Any other status that is
            // not begun leaves the tab as it is.
            m_pPptTabView->setCurrentIndex(0, GlobalEnum::LiveNotBegun);
        } else if (m_pPptTabView && status == GlobalEnum::LiveFinished) {
            m_pPptTabView->setCurrentIndex(0, GlobalEnum::LiveFinished);
        }
    }
}
