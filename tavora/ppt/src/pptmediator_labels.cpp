// The courseware mediator's reactions to the label strip (a whiteboard or a courseware made current
// for the whole teaching area), to the question's publish and finish buttons, and to the manual
// screenshot button.
#include "pptmediator.h"

#include "interactiverules.h"
#include "pptchangeinfo.h"
#include "pptproxy.h"

#include <ppt/coursewareaddress.h>
#include <ppt/cpptselectview.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptinteractivequestionindexwidget.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar_six.h>
#include <whiteboard/redoundowidget.h>

#include <common/scroonshot.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>

#include <QDebug>

namespace {

// Whiteboards are numbered 1 to 50.
constexpr int WhiteboardCount = 50;

} // namespace

const ppt *PPTMediator::classicalRecord(const QString &pptId) const
{
    // The room's own catalogue is searched before the cloud one, so it wins when both hold the id.
    // The result points into the map and is good only until that map changes; null means that
    // neither knows the id, as with interactive courseware.
    for (const QMap<QString, ppt> *catalogue : {&m_pptInfos, &m_cloudPptInfos}) {
        const auto found = catalogue->constFind(pptId);
        if (found != catalogue->constEnd())
            return &found.value();
    }
    return nullptr;
}

// The first half is common to both kinds of label: it resets the page view, makes the id current
// and folds the thumbnails. Then the board status picks a branch that sets the page count, the
// address and the broadcast. A status that is neither kind gets the common steps and the log entry
// alone.
void PPTMediator::onBoardLabelClicked(int eBoardStatus, QString strPptID, int nPage, int nStep, QString strPptName,
                                      int nInnerIndex)
{
    static const QString function = QStringLiteral("PPTMediator::onBoardLabelClicked");
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("signal"), QStringLiteral("params")},
        {function, QStringLiteral("boardLabelClicked-start"),
         QStringLiteral("eBoardStatus:%1--strPptID:%2--nPage:%3--nStep:%4--strPptName:%5--innerIndex:%6")
             .arg(QString::number(eBoardStatus), strPptID, QString::number(nPage), QString::number(nStep),
                  strPptName, QString::number(nInnerIndex))},
        QStringLiteral("FLAG"));
    qDebug().noquote() << QStringLiteral("qqq***********boardLabelClicked****pptID-") + strPptID
                              + QStringLiteral("--nCurrentPage--") + QString::number(nPage)
                              + QStringLiteral("--nCurrentStep--") + QString::number(nStep);
    restorePageView();
    if (m_pRedoUndoWidget) {
        m_pRedoUndoWidget->setUndoEnabled(false);
        m_pRedoUndoWidget->setRedoEnabled(false);
    }

    m_strCurrentPptID = strPptID;
    // The iterator is used several times below, which holds because m_coursewareInfos is not
    // changed in between. An empty id never counts as configured.
    const auto courseware = m_coursewareInfos.constFind(m_strCurrentPptID);
    const bool configured = !m_strCurrentPptID.isEmpty() && courseware != m_coursewareInfos.constEnd();
    if (configured) {
        // The window has to know the courseware before the branch below calls setUrl with an empty
        // address, as it then finds the page by itself.
        if (m_pPptWindow)
            m_pPptWindow->setCoursewareInfo(courseware.value());
        m_strCurCoursewareId = m_strCurrentPptID;
    }
    setCurrentPptID(m_strCurrentPptID);
    if (configured)
        setPptBaseUrl(courseware->base_url);
    // The place reached is saved first, then the same id is offered to both lists, each with the
    // catalogue it is to be looked up in.
    if (m_pPptSelectView && !m_strCurrentPptID.isEmpty()) {
        m_pPptSelectView->savePptStatus(m_strCurrentPptID, nPage, nStep, nInnerIndex);
        m_pPptSelectView->selectPpt(m_strCurrentPptID, m_pptInfos, m_cloudPptInfos);
        m_pPptSelectView->selectCourseware(m_strCurrentPptID, m_coursewareInfos);
    }
    if (m_pThumbnailView)
        m_pThumbnailView->setCollapsed(true);
    if (m_pThumbViewBtn)
        m_pThumbViewBtn->setSelect(false);

    // Keys and values are matched by position, so both lists must grow by the same number in the
    // same order: the whiteboard branch adds four to each, the courseware branch five.
    QStringList keys{QStringLiteral("function"), QStringLiteral("actionname")};
    QList<QVariant> values{function, QStringLiteral("boardLabelClicked")};
    if (eBoardStatus == DataSingleton::BoardWhiteboard) {
        // Set in both branches, because the hold mode at the end of the method reads it.
        m_bIsInterActivePPt = false;
        if (m_pQuestionIndexWidget)
            m_pQuestionIndexWidget->hide();
        if (m_pPublishQuesWid)
            m_pPublishQuesWid->setPublishEnabled(false);
        // The whiteboard number takes the place of the page number on this bar, so its range
        // becomes 1 to 50 rather than the page count of the last courseware.
        if (m_pGoIndexBar)
            m_pGoIndexBar->setMaxPage(WhiteboardCount, true);
        if (m_pThumbnailView)
            m_pThumbnailView->hide();
        if (m_pThumbViewBtn) {
            m_pThumbViewBtn->setSelect(false);
            m_pThumbViewBtn->setBtnEnabled(false);
        }
        // The board shown is the mediator's current one: the label does not choose it.
        if (m_pPptProxy && m_pPptWindow)
            m_pPptProxy->broadSwitchWhiteBoard(m_nWhiteBoardID, m_pPptWindow->height(), m_pPptWindow->width());
        keys << QStringLiteral("BoardStatus") << QStringLiteral("whiteBoardID") << QStringLiteral("width")
             << QStringLiteral("height");
        values << QStringLiteral("WHITE_BOARD") << m_nWhiteBoardID << (m_pPptWindow ? m_pPptWindow->width() : 0)
               << (m_pPptWindow ? m_pPptWindow->height() : 0);
    } else if (eBoardStatus == DataSingleton::BoardCourseware) {
        keys << QStringLiteral("BoardStatus") << QStringLiteral("pptID") << QStringLiteral("page")
             << QStringLiteral("step") << QStringLiteral("pptname");
        values << QStringLiteral("PPT_BOARD") << strPptID << nPage << nStep << strPptName;
        // The configuration decides whether a courseware is interactive, not the label. The
        // address, the instruments flag and the hold mode below all follow from this value.
        m_bIsInterActivePPt = m_coursewareInfos.contains(strPptID);
        if (m_pPublishQuesWid)
            m_pPublishQuesWid->setPublishEnabled(false);
        if (m_pThumbnailView)
            m_pThumbnailView->setInterActivePPt(m_bIsInterActivePPt);
        if (m_pPptWindow) {
            // Interactive courseware: the window loads the room's frames page itself.
            if (m_bIsInterActivePPt)
                m_pPptWindow->setUrl(QString(), true);
            else
                m_pPptWindow->setUrl(coursewareaddress::pageUrl(m_strPptBaseUrl, strPptID), false);
            if (ImageArea *surface = coursewareSurface())
                surface->setInstrumentsFlag(m_bIsInterActivePPt);
        }
        const ppt *record = classicalRecord(strPptID);
        // The count comes from the classical record if there is one, else from the configuration,
        // else it is 0. A classical courseware of 12 pages gives 12; an id that is in none of the
        // catalogues gives 0.
        if (m_pGoIndexBar) {
            int count = 0;
            if (record)
                count = record->page_count;
            else if (m_coursewareInfos.contains(strPptID))
                count = m_coursewareInfos.value(strPptID).page_count;
            m_nPptPageCounts = count;
            setPptPageCounts(count);
            m_pGoIndexBar->setMaxPage(count, true);
        }
        if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOVS) {
            // Interactive courseware has no classical record: 0 here.
            if (auto *sixSeatBar = qobject_cast<PPTToolBar_Six *>(m_pPageBar.data()))
                sixSeatBar->setMaxPage(record ? record->page_count : 0);
        }
        // Only a classical courseware is announced through this message. Size, page count and name
        // are taken from the catalogue record, while the page, step and inner index come from the
        // label; the label's own name goes into the log alone.
        if (m_pPptProxy && record) {
            PptChangeInfo change;
            change.pptID = strPptID;
            change.goPage = nPage;
            change.goStep = nStep;
            change.width = record->width;
            change.height = record->height;
            change.pageCount = record->page_count;
            change.pptName = record->ppt_name;
            change.msgNo = m_strMsgNo;
            change.innerIndex = nInnerIndex;
            change.pptType = 0;
            m_pPptProxy->pptChange(change);
        }
    }
    // Placed after both branches, since each of them may have changed the interactive flag.
    if (m_pPageBar)
        m_pPageBar->setHoldMode(m_bIsInterActivePPt);
    CoreKit::Instance()->logReport(keys, values, QStringLiteral("ACTION"));
}

// -- publishing and finishing a question --------------------------------------------------

void PPTMediator::onPublishQuestion(int itime)
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("PPTMediator::onPublishQuestion"), QStringLiteral("PPTPublishQuesWid::sig_publishquestion")});
    // Only interactive courseware from the configuration can be published; for a whiteboard or a
    // classical courseware the method ends here with no request sent.
    const auto courseware = m_coursewareInfos.constFind(m_strCurrentPptID);
    if (!m_pPptProxy || m_strCurrentPptID.isEmpty() || courseware == m_coursewareInfos.constEnd())
        return;
    // A page outside the courseware's page list has no question to publish.
    const coursewarePageInfo *entry = interactiverules::pageEntry(*courseware, m_nCurrentPage);
    if (!entry)
        return;
    // Stored before the request so that it is in place when the answer arrives:
    // onInteractivePptStartExercise reads it to decide on the countdown dialog.
    m_nCountdownSeconds = itime;
    QVector<coursewareQuestion> questions = entry->questions;
    const int online = int(DataSingleton::Instance()->getOnLineUserCount());
    const QString url = interactiverules::questionPageAddress(courseware->base_url, entry->page_name);
    // Nothing is marked as running yet. That waits for the answer, which is recognised by the
    // m_strMsgNo sent along here, so a request that gets no answer leaves the state unchanged.
    m_pPptProxy->sendCoursewareExerciseStartReq(m_strCurrentPptID, url, entry->question_count, online, questions,
                                                m_nCurrentPage, itime, m_strMsgNo);
}

void PPTMediator::onFinishQuestion()
{
    CoreKit::Instance()->logReport_ACTION(
        {QStringLiteral("PPTMediator::onFinishQuestion"), QStringLiteral("PPTPublishQuesWid::sig_finishquestion")});
    // Without a known exercise there is nothing to stop. The running flag and the dialogs stay
    // until the service answers and onInteractivePptStopExercise clears them.
    if (m_pPptProxy && !m_strExerciseID.isEmpty())
        m_pPptProxy->sendCoursewareExerciseStopReq(m_strExerciseID, m_strMsgNo);
}

// -- the manual screenshot ---------------------------------------------------------------

void PPTMediator::takeManualScreenShot()
{
    // One at a time: its result clears the flag (slot_procScreenShootResult).
    if (m_bScreenShotRunning)
        return;
    // Written after the guard, so a click during a running shot cannot change the upload flag that
    // shot was started with.
    m_bShotUpload = false;
    m_pScreenShot->start(true, true);
    m_bScreenShotRunning = true;
}
