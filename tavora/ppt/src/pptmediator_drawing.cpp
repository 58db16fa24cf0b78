// The courseware mediator's drawing traffic: finished elements, laser points, page and board
// requests, undo and redo sent to the class; others' elements, element lists, clears and answers
// received; the page snapshot and the screenshots.
#include "pptmediator.h"

#include "pptchangeinfo.h"
#include "pptproxy.h"

#include <ppt/pptnotifications.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pagecache.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/redoundowidget.h>
#include <whiteboard/screenshootresult.h>

#include <app/appnotifications.h>
#include <app/notify.h>
#include <common/scroonshot.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <wirelink/device_struct.h>
#include <wirelink/penlist.h>
#include <wirelink/scalepen.h>
#include <wirelink/text_struct.h>

#include <mirrow/mirrow.h>

#include <pulsekit/facade.h>

#include <QDebug>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

// Counted from the latest call of takePageSnapshot that reaches its timer, as each such call
// starts the delay again.
constexpr int PageShotDelayMs = 5000;
// A page snapshot whose picture never comes stops waiting after this.
constexpr int PageShotWaitMs = 3000;
constexpr int ShotResultShownMs = 1000;

// Part of each cache key, which keeps the pages of different lessons apart. The join info must be
// present before a key is built, since it is read here without a check.
QString liveId()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo->live_id;
}

// A copy of the element scaled to the surface, or null when it cannot be scaled.
std::unique_ptr<board_struct> scaledCopy(const board_struct *element, const ImageArea *surface)
{
    // scalePen changes the element it is given, so it works on a copy; the received element stays
    // as it came. When scaling fails, the copy is freed on return.
    std::unique_ptr<board_struct> copy(PenList::copyElement(element));
    if (!copy || !scalePen(copy.get(), surface->width(), surface->height()))
        return nullptr;
    return copy;
}

} // namespace

// A courseware page is identified by document, page and inner index together, a whiteboard by its
// board id alone. Reading and deleting have to use the same parts as writing, or they touch
// another page's cache.
QString PPTMediator::coursewareCacheKey(const QString &pptId, int page, int innerIndex)
{
    return pagecache::coursewarePageKey(liveId(), pptId, page, innerIndex);
}

QString PPTMediator::whiteboardCacheKey(int boardId)
{
    return pagecache::whiteboardPageKey(liveId(), boardId);
}

// -- what the teacher sends ---------------------------------------------------------------------

void PPTMediator::slot_sendDescribe(board_struct *dataVar)
{
    // The surface gave the element up with the signal: what is not handed to the proxy goes here.
    std::unique_ptr<board_struct> element(dataVar);
    if (!m_pPptProxy || !element)
        return;
    const int kind = element->type;
    // The kinds from ElementEraser to ElementDashedLine go to the class, except ElementSpray and
    // ElementClear. This relies on the order of the enumerators: a new kind placed between the two
    // ends is sent without any change here.
    if (kind < ElementEraser || kind > ElementDashedLine || kind == ElementSpray || kind == ElementClear)
        return;
    // These casts prove the real type while the element is still owned. The static casts below can
    // therefore follow release() without a further check.
    auto *text = kind == ElementText ? dynamic_cast<text_struct *>(element.get()) : nullptr;
    auto *stroke = kind == ElementText ? nullptr : dynamic_cast<device_struct *>(element.get());
    if (kind == ElementText && (!text || text->content.isEmpty()))
        return;
    if (kind != ElementText)
        qDebug().noquote() << QStringLiteral("BBBBB---PPTMediator::slot_sendDescribe--TYPE-%1").arg(kind);

    element->page_num = m_nCurrentPage;
    if (onWhiteboardSide()) {
        // On a whiteboard the id field carries the board's number as text, so board 3 is sent with
        // "3"; on courseware it carries the document's id.
        element->ppt_id = QString::number(m_nWhiteBoardID);
        if (text)
            m_pPptProxy->broadWhiteBoard(m_nWhiteBoardID, static_cast<text_struct *>(element.release()));
        else if (stroke)
            m_pPptProxy->broadWhiteBoard(m_nWhiteBoardID, static_cast<device_struct *>(element.release()));
    } else {
        element->ppt_id = m_strCurrentPptID;
        if (text)
            m_pPptProxy->broadBoard(static_cast<text_struct *>(element.release()));
        else if (stroke)
            m_pPptProxy->broadBoard(static_cast<device_struct *>(element.release()));
    }
    if (m_pRedoUndoWidget) {
        // A newly drawn element can be undone, while after it there is nothing left to redo.
        m_pRedoUndoWidget->setUndoEnabled(true);
        m_pRedoUndoWidget->setRedoEnabled(false);
    }
}

void PPTMediator::slot_sendChangeReconnection(bool b)
{
    m_bReconnected = b;
}

void PPTMediator::slot_sendLaserPen(QPoint point)
{
    // An open class sends no laser points. Elsewhere the proxy is looked up by name on each call,
    // and the point is dropped when the lookup does not give a PPTProxy.
    if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOpen)
        return;
    if (auto *proxy = dynamic_cast<PPTProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("PPTProxy"))))
        proxy->broadLaserPen(point);
}

void PPTMediator::slot_sendChangePptPage(QString strPptID, int goPptPage, int goPptStep, QString strDomSelector)
{
    qDebug().noquote() << QStringLiteral("AAAAAAAA----slot_sendChangePptPage--goPptStep--%1--goPptPage--%2")
                              .arg(goPptStep)
                              .arg(goPptPage);
    // The buttons go off before the teacher check, so they are also disabled for someone who may
    // not send the page change.
    if (m_pRedoUndoWidget) {
        m_pRedoUndoWidget->setUndoEnabled(false);
        m_pRedoUndoWidget->setRedoEnabled(false);
    }
    if (m_pPublishQuesWid)
        m_pPublishQuesWid->setPublishEnabled(false);
    if (!DataSingleton::Instance()->isTeacher() || !m_pPptProxy)
        return;
    // Done before the lookup, so the proxy's page list is reset even when the id turns out to be
    // unknown and nothing is sent.
    m_pPptProxy->resetPageList();

    PptChangeInfo info;
    info.pptID = strPptID;
    info.goPage = goPptPage;
    info.goStep = goPptStep;
    info.msgNo = m_strMsgNo;
    info.domSelector = strDomSelector;
    // Fills the message from a classical record, local or from the cloud disk. Such a document has
    // no inner pages, so the index is 0 whatever m_nInnerIndex still holds from interactive
    // courseware.
    const auto classical = [&](const ppt &record) {
        info.width = record.width;
        info.height = record.height;
        info.pageCount = record.page_count;
        info.pptName = record.ppt_name;
        info.innerIndex = 0;
        info.pptType = 0;
    };
    // The first catalogue that knows the id decides: local documents, then the cloud disk, then
    // web courseware.
    if (m_pptInfos.contains(strPptID)) {
        classical(m_pptInfos.value(strPptID));
    } else if (m_cloudPptInfos.contains(strPptID)) {
        classical(m_cloudPptInfos.value(strPptID));
    } else if (m_coursewareInfos.contains(strPptID)) {
        // Web courseware always goes with this fixed size.
        const coursewareInfo &record = m_coursewareInfos[strPptID];
        info.width = 400;
        info.height = 300;
        info.pageCount = record.page_count;
        info.pptName = record.courseware_name;
        // The index is taken from the member and not from the caller, so it must be up to date
        // before this slot is called.
        info.innerIndex = m_nInnerIndex;
        info.pptType = 1;
    } else {
        return;
    }
    m_pPptProxy->pptChange(info);
}

void PPTMediator::slot_sendChageBoard(int nID)
{
    if (m_pRedoUndoWidget) {
        m_pRedoUndoWidget->setUndoEnabled(false);
        m_pRedoUndoWidget->setRedoEnabled(false);
    }
    if (!m_pPptProxy || !m_pPptWindow)
        return;
    // The list belongs to the page being left, so it is reset before the switch is sent. The
    // height goes before the width in the call that follows.
    m_pPptProxy->resetPageList();
    m_pPptProxy->broadSwitchWhiteBoard(nID, m_pPptWindow->height(), m_pPptWindow->width());
}

// This request and the three after it pass on the caller's arguments and read no current page or
// board, so content other than what is shown can be asked for. Without a proxy they do nothing.
void PPTMediator::slot_sendReqPptImage(int PageNum, QString PptId, int inner_index)
{
    if (m_pPptProxy)
        m_pPptProxy->broadPptImage(PageNum, PptId, inner_index);
}

void PPTMediator::slot_sendReqBoardImage(int nBoardId)
{
    if (m_pPptProxy)
        m_pPptProxy->broadBoardImage(nBoardId);
}

void PPTMediator::slot_sendRequirePencilAdd(QString strPptID, int page_num, int pencil_id, int inner_index)
{
    if (m_pPptProxy)
        m_pPptProxy->broadPptImageAdd(strPptID, page_num, pencil_id, inner_index);
}

void PPTMediator::slot_sendRequireBoardPencilAdd(int nBoardID, int pencil_id)
{
    if (m_pPptProxy)
        m_pPptProxy->refreshWhiteBoardAdd(nBoardID, pencil_id);
}

void PPTMediator::slot_shortcut_Undo()
{
    sendUndoRedo(false);
}

void PPTMediator::slot_shortcut_Redo()
{
    sendUndoRedo(true);
}

// Checks, in this order, that no request is open, that the proxy allows the step and that there is
// an element for it. A refusal leaves the waiting flag unset, so the next key press is tried
// afresh.
void PPTMediator::sendUndoRedo(bool redo)
{
    restorePageView();
    // One request at a time: the answer clears the flag.
    if (m_bUndoRedoWaiting || !m_pPptProxy)
        return;
    if (!(redo ? m_pPptProxy->canRedo() : m_pPptProxy->canUndo()))
        return;
    const int pencilId = m_pPptProxy->getCurentPencilID(redo);
    if (pencilId == -1)
        return;
    if (onWhiteboardSide()) {
        // Set before the request goes out: if the answer were handled during the call, setting the
        // flag afterwards would leave it on and block later requests.
        m_bUndoRedoWaiting = true;
        if (redo)
            m_pPptProxy->broadWhiteBoardRedoReq(m_nWhiteBoardID, pencilId);
        else
            m_pPptProxy->broadWhiteBoardUndoReq(m_nWhiteBoardID, pencilId);
    } else {
        m_bUndoRedoWaiting = true;
        if (redo)
            m_pPptProxy->broadPptRedoReq(m_strCurrentPptID, m_nCurrentPage, pencilId, m_nInnerIndex);
        else
            m_pPptProxy->broadPptUndoReq(m_strCurrentPptID, m_nCurrentPage, pencilId, m_nInnerIndex);
    }
}

// -- the page snapshot and the screenshots ---------------------------------------------------------

void PPTMediator::takePageSnapshot()
{
    const DataSingleton *state = DataSingleton::Instance();
    // Both conditions must hold: an open class that is fully recorded takes no snapshots and does
    // not start the timer either.
    if (state->getClassType() == GlobalEnum::ClassTypeOpen
        && state->getClassRecordingMode() == GlobalEnum::RecordingFull)
        return;
    // The handlers run by the wait below can lead back here, and a QEventLoop that is already
    // running cannot be entered again. Such a nested call only restarts the timer.
    if (m_bPageShotDue && !m_pShotLoop->isRunning()) {
        m_pPageShotTimer->stop(); // not due again while this one waits
        m_pScreenShot->start(false, true);
        m_bScreenShotRunning = true;
        m_bShotUpload = true;
        m_bPageShotDue = false;
        // Notifications are handled while this waits ("leave_liveroom" too): read members afresh after.
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, m_pShotLoop, &QEventLoop::quit);
        deadline.start(PageShotWaitMs);
        // Blocks the caller, but not the event handling, until slot_procScreenShootResult ends the
        // loop or the deadline does.
        m_pShotLoop->exec();
        // A timer that is still active means the loop ended before the 3000 ms were over. A fired
        // single-shot timer is inactive, which is how the timeout is told apart.
        if (deadline.isActive())
            deadline.stop();
        else
            m_bScreenShotRunning = false; // the picture never came; later shots may run
    }
    m_pPageShotTimer->stop();
    m_pPageShotTimer->start(PageShotDelayMs);
}

void PPTMediator::slot_procScreenShootResult(QPixmap pixmap)
{
    if (m_pPptProxy)
        m_pPptProxy->uploadShotScreenImage(pixmap, m_strCurrentPptID, m_nCurrentPage, m_bShotUpload);
    // Only a shot asked for without upload shows the badge; page snapshots set the flag to true
    // and so pass unseen. A null picture counts as a failure.
    if (!m_bShotUpload && m_pScreenShotResult) {
        // The badge tells the outcome of this shot.
        m_pScreenShotResult->setResult(!pixmap.isNull());
        m_pScreenShotResult->show();
        m_pScreenShotResult->raise();
        // The badge is the receiver, so Qt drops the call if the badge is deleted within the
        // second.
        QTimer::singleShot(ShotResultShownMs, m_pScreenShotResult, &QWidget::hide);
    }
    // Cleared for a null picture too, or onDoScreenShot would refuse each later request. Ending
    // the loop then lets a waiting takePageSnapshot go on.
    m_bScreenShotRunning = false;
    if (m_pShotLoop->isRunning())
        m_pShotLoop->exit(0);
}

void PPTMediator::onDoScreenShot(INotification *n)
{
    const auto *request = notify::bodyOf<notify::DoScreenShot>(n);
    // One shot at a time: a request that comes while another is running is dropped and not queued.
    if (!request || m_bScreenShotRunning)
        return;
    m_bShotUpload = request->upload;
    m_pScreenShot->start(true, request->hideOtherWidgets);
    m_bScreenShotRunning = true;
}

// -- what comes back -------------------------------------------------------------------------------

void PPTMediator::onPencilBroadcast(INotification *n)
{
    const board_struct *element = notify::bodyOf<notify::PencilBroadcast>(n);
    if (!element || !m_pPptWindow)
        return;
    // Any element that arrives ends the laser point, even one for a page that is not shown.
    m_pPptWindow->hideLaserPoint();
    ImageArea *surface = coursewareSurface();
    // Built from the element's own page and not from the current one: a stroke for page 3 that
    // arrives while page 4 is shown goes into the cache of page 3 and is not drawn. The surface's
    // key starts with a slash, which the comparison adds.
    const QString key = coursewareCacheKey(element->ppt_id, element->page_num, element->inner_index);
    // Cached under its own page in any case; drawn only on the page the surface shows.
    const bool shown = surface && surface->pageKey() == QLatin1Char('/') + key;
    if (element->type == ElementClear) {
        if (shown)
            surface->clearImages();
        pagecache::deletePageCache(key);
        return;
    }
    // The cache gets the element as received, before any scaling, so what is stored does not
    // depend on the size of this window.
    pagecache::appendPenToPageCache(element, key);
    if (shown) {
        if (const auto copy = scaledCopy(element, surface))
            surface->drawPen(copy.get());
    }
}

void PPTMediator::onAddBoardPencilBroadcast(INotification *n)
{
    const board_struct *element = notify::bodyOf<notify::AddBoardPencilBroadcast>(n);
    if (!element || !m_pPptWindow)
        return;
    m_pPptWindow->hideLaserPoint();
    // Here the key comes from the mediator's current board and not from the element.
    const QString key = whiteboardCacheKey(m_nWhiteBoardID);
    if (element->type == ElementClear) {
        m_pPptWindow->clearWhiteBoardImages();
        pagecache::deletePageCache(key);
        return;
    }
    ImageArea *board = whiteboardSurface();
    if (!board)
        return;
    pagecache::appendPenToPageCache(element, key);
    if (const auto copy = scaledCopy(element, board))
        board->drawPen(copy.get());
}

void PPTMediator::onGetPencilListRes(INotification *n)
{
    const PenList *list = notify::bodyOf<notify::GetPencilListRes>(n);
    ImageArea *surface = coursewareSurface();
    if (!list || !surface)
        return;
    for (const board_struct *element : list->pens) {
        if (!element)
            continue;
        // Worked out for each element, since its page need not be the one on the surface.
        const QString key = coursewareCacheKey(element->ppt_id, element->page_num, element->inner_index);
        // A clear is appended as well, but the delete below then drops the whole page. Of A,
        // clear, B on one page, A is gone from the cache and B is appended after the delete.
        pagecache::appendPenToPageCache(element, key);
        if (element->type == ElementClear) {
            if (surface->pageKey() == QLatin1Char('/') + key)
                surface->clearImages();
            pagecache::deletePageCache(key);
        }
    }
    // The list is passed on as it came, whereas onGetBoardPencilListRes hands over scaled copies.
    surface->receivePenList(*list);
}

void PPTMediator::onGetBoardPencilListRes(INotification *n)
{
    const PenList *list = notify::bodyOf<notify::GetBoardPencilListRes>(n);
    ImageArea *board = whiteboardSurface();
    if (!list || !board)
        return;
    PenList scaled;
    scaled.current_step = list->current_step;
    for (const board_struct *element : list->pens) {
        if (!element)
            continue;
        // In a board's list the page number holds the board's id.
        const QString key = whiteboardCacheKey(element->page_num);
        // Cached before scaling, so an element that cannot be scaled is still stored but is
        // missing from the list given to the board.
        pagecache::appendPenToPageCache(element, key);
        if (element->type == ElementClear) {
            board->clearImages();
            pagecache::deletePageCache(key);
        } else if (auto copy = scaledCopy(element, board)) {
            scaled.pens.append(copy.release());
        }
    }
    board->receivePenList(scaled);
}

void PPTMediator::onClearRes(INotification *n)
{
    if (m_pRedoUndoWidget) {
        m_pRedoUndoWidget->setUndoEnabled(false);
        m_pRedoUndoWidget->setRedoEnabled(false);
    }
    // Comes before the clear, so that a snapshot that is due still shows the drawing about to be
    // wiped. It may wait and let other handlers run, which is why the surface is fetched only
    // afterwards.
    takePageSnapshot();
    if (ImageArea *surface = coursewareSurface())
        surface->clearImages();
    const QString key = coursewareCacheKey(m_strCurrentPptID, m_nCurrentPage, m_nInnerIndex);
    // The result serves only the log entry; a failed delete does not stop the rest.
    const bool deleted = pagecache::deletePageCache(key);
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("the file named: ") + key + QStringLiteral(" delete is ")
                                               + (deleted ? QStringLiteral("successful") : QStringLiteral("fail")),
                                           n->getName(), QStringLiteral("PPTMediator::handleNotification")});
    setToolButtonsEnabled(true);
}

void PPTMediator::onWhiteBoardClear(INotification *)
{
    if (m_pRedoUndoWidget) {
        m_pRedoUndoWidget->setUndoEnabled(false);
        m_pRedoUndoWidget->setRedoEnabled(false);
    }
    if (!m_pPptWindow)
        return;
    // Reached only with a window, so without one the board's cache is kept. No snapshot is taken
    // here, unlike for a cleared courseware page.
    pagecache::deletePageCache(whiteboardCacheKey(m_nWhiteBoardID));
    m_pPptWindow->clearWhiteBoardImages();
    setToolButtonsEnabled(true);
}

// Shared end of the four undo and redo answers. The step is applied to the surface, then both
// buttons take their state from the proxy, which knows whether further steps are left.
void PPTMediator::undoRedoAnswered(ImageArea *surface, bool undo)
{
    if (surface) {
        if (undo)
            surface->undo();
        else
            surface->redo();
    }
    if (m_pPptProxy && m_pRedoUndoWidget) {
        m_pRedoUndoWidget->setRedoEnabled(m_pPptProxy->canRedo());
        m_pRedoUndoWidget->setUndoEnabled(m_pPptProxy->canUndo());
    }
    // Cleared even when the surface, the proxy or the widget is missing, because sendUndoRedo
    // refuses each request while it is set.
    m_bUndoRedoWaiting = false;
}

// The notification's body is not read in this handler or the three after it: which one is called
// already tells the surface and the direction.
void PPTMediator::onPptPencilUndoRes(INotification *)
{
    undoRedoAnswered(coursewareSurface(), true);
}

void PPTMediator::onPptPencilRedoRes(INotification *)
{
    undoRedoAnswered(coursewareSurface(), false);
}

void PPTMediator::onBoardPencilUndoRes(INotification *)
{
    undoRedoAnswered(whiteboardSurface(), true);
}

void PPTMediator::onBoardPencilRedoRes(INotification *)
{
    undoRedoAnswered(whiteboardSurface(), false);
}

void PPTMediator::onProcLaserPoint(INotification *n)
{
    const QPoint *point = notify::bodyOf<notify::ProcLaserPoint>(n);
    if (point && m_pPptWindow)
        m_pPptWindow->showLaserPoint(point->x(), point->y());
}

void PPTMediator::onResetInstrument(INotification *)
{
    setInstrument(ElementNone);
}
