// The courseware mediator's loading: the room's courseware catalogue with its effects on the
// window, the surfaces, the bars, the label strip, the thumbnails and the courseware list; the
// media catalogue; the page state's setters and addresses.
#include "pptmediator.h"
#include "pptroomstate.h"

#include "pptproxy.h"
#include "pptrules.h"
#include "pptwindowrules.h"

#include <ppt/coursewareaddress.h>
#include <ppt/cpptselectview.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptnotifications.h>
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
#include <common/classmode.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <QTimer>

namespace {

using pptroom::state;
using pptroom::classBegun;
using pptroom::onWhiteboard;
using pptroom::isSixSeat;

constexpr int PageShotDelayMs = 5000;

// The service's own courseware host in the answer's base address, replaced by the courseware
// domain of the user's region; an address without it, or a domain not set, stays as it is.
QString rewrittenBaseUrl(const QString &url)
{
    const QString domain = state()->getPptDomain(false);
    if (domain.isEmpty())
        return url;
    return pptwindowrules::switchCoursewareHost(url, PPTWindow::domainLabel(), domain);
}

// Height comes before width here, the reverse of the QSize order used elsewhere. Both are plain
// int, so a swapped call would compile without a warning. Fields not set below keep their
// defaults.
ppt pptRecord(const QString &id, const QString &name, int page, int step, int pageCount, int height, int width)
{
    ppt record;
    record.ppt_id = id;
    record.ppt_name = name;
    record.page_num = page;
    record.step = step;
    record.page_count = pageCount;
    record.height = height;
    record.width = width;
    return record;
}

} // namespace

// -- the page state and its addresses -----------------------------------------------------------

void PPTMediator::takePage(int page)
{
    // The take methods change a member and hand the same value to its setter in one step.
    // Assigning the member alone would leave the setter's side with the old value.
    m_nCurrentPage = page;
    setCurrentPage(m_nCurrentPage);
}

void PPTMediator::takeStep(int step)
{
    m_nCurrentStep = step;
    setCurrentStep(m_nCurrentStep);
}

void PPTMediator::takeInnerIndex(int index)
{
    m_nInnerIndex = index;
    setInnerIndex(m_nInnerIndex);
}

void PPTMediator::takePageCount(int count)
{
    m_nPptPageCounts = count;
    setPptPageCounts(m_nPptPageCounts);
}

void PPTMediator::takeCurrentPptID(const QString &id)
{
    m_strCurrentPptID = id;
    setCurrentPptID(m_strCurrentPptID);
}

// Null for a classical courseware, for no current id and for an id outside the configuration, so
// callers can use it as their test for interactive courseware. The pointer leads into
// m_coursewareInfos and is lost when onInteractivePptStartLoad clears that map.
coursewareInfo *PPTMediator::currentCourseware()
{
    if (!m_bIsInterActivePPt || m_strCurrentPptID.isEmpty())
        return nullptr;
    const auto found = m_coursewareInfos.find(m_strCurrentPptID);
    return found == m_coursewareInfos.end() ? nullptr : &found.value();
}

QString PPTMediator::emptyPageUrl()
{
    // A local page from the application's folder, so it needs no courseware host.
    return totalcommon::applicationFolder() + QStringLiteral("/default.html");
}

QString PPTMediator::coursewarePageUrl(const QString &pptId) const
{
    // An address without an id names no page of the courseware host.
    return pptId.isEmpty() ? emptyPageUrl() : coursewareaddress::pageUrl(m_strPptBaseUrl, pptId);
}

QString PPTMediator::pageKeyOf(int page, int innerIndex) const
{
    // The key depends on the current id as well as on its arguments, so it has to be built after
    // takeCurrentPptID. The leading slash is also put before the whiteboard's key in
    // applyLoadedToSurfaces.
    return QLatin1Char('/') + coursewareCacheKey(m_strCurrentPptID, page, innerIndex);
}

QSize PPTMediator::recordSize(const QString &pptId) const
{
    for (const QMap<QString, ppt> *records : {&m_pptInfos, &m_cloudPptInfos}) {
        const auto found = records->constFind(pptId);
        if (found != records->constEnd())
            return QSize(found->width, found->height);
    }
    // An unknown id gives 0 by 0, which Qt still regards as a valid size; a caller has to test
    // isEmpty or isNull to notice it.
    return QSize(0, 0);
}

// -- the courseware catalogue --------------------------------------------------------------------

void PPTMediator::onPptStartLoad(INotification *n)
{
    const getPptInfo *info = notify::bodyOf<notify::PptStartLoad>(n);
    if (!info)
        return;
    // Each catalogue starts the wait afresh: with loads at 0 and at 3 seconds, the timer runs out
    // at 8 seconds, not at 5.
    m_pPageShotTimer->stop();
    m_pPageShotTimer->start(PageShotDelayMs);
    m_bPageShotDue = false;

    // The order matters. This step fills the members that all later ones read, and the window step
    // may change the board status, so it comes before the labels, the bars and the surfaces, which
    // depend on which board is shown.
    applyLoadedCourseware(*info);
    applyLoadedToWindow();
    applyLoadedToLabels(*info);
    applyLoadedToBars();
    if (m_pPptSelectView) {
        m_pPptSelectView->setPptList(onWhiteboard(), m_pptInfos);
        m_pPptSelectView->setCoursewareList(onWhiteboard(), m_coursewareInfos);
    }
    applyLoadedToSurfaces();

    // Class types 1 and 3 without any courseware teach on the whiteboard.
    if (corekit::isClassTypeOneOrThree() && state()->getPptNameInfo().isEmpty() && !onWhiteboard() && m_pPptWindow
        && m_strCurrentPptID.isEmpty()) {
        // The local switch comes first, then the others are told with the size of this window.
        switchBoard(m_nWhiteBoardID, DataSingleton::BoardWhiteboard);
        if (m_pPptProxy)
            m_pPptProxy->broadSwitchWhiteBoard(m_nWhiteBoardID, m_pPptWindow->height(), m_pPptWindow->width());
    }
}

void PPTMediator::applyLoadedCourseware(const getPptInfo &info)
{
    // This is the answer's view and may be overruled below: when the answer names no current
    // courseware, a configured one in use sets the flag to true.
    m_bIsInterActivePPt = info.ppt_type == 1;
    m_strPptBaseUrl = rewrittenBaseUrl(info.base_url);
    takePage(info.current_page);
    takeStep(info.current_step);
    takeInnerIndex(info.inner_index);
    takePageCount(info.page_count);
    takeCurrentPptID(info.current_id);

    // The room's catalogue is replaced as a whole, while m_cloudPptInfos and m_pptOriginalSizes
    // are kept and only added to or overwritten by id.
    m_pptInfos.clear();
    QMap<QString, QString> names;
    for (const ppt &entry : info.ppts) {
        // Only the current courseware takes over the place reached; the others start at page 1,
        // step 0. If A is current at page 7, step 2, its record says 7 and 2, while B says 1 and
        // 0.
        const bool current = entry.ppt_id == info.current_id;
        m_pptInfos.insert(entry.ppt_id,
                          pptRecord(entry.ppt_id, entry.ppt_name, current ? info.current_page : 1,
                                    current ? info.current_step : 0, entry.page_count, entry.height, entry.width));
        names.insert(entry.ppt_id, entry.ppt_name);
        m_pptOriginalSizes.insert(entry.ppt_id, QSize(entry.width, entry.height));
    }
    state()->setPptNameInfo(names);

    // Without a current courseware the interactive courseware in use gets its labels, and the
    // first of them is shown.
    if (m_strCurrentPptID.isEmpty()) {
        for (const coursewareInfo &courseware : qAsConst(m_coursewareInfos)) {
            if (!courseware.is_current_used)
                continue;
            if (m_pBoardSwitch)
                m_pBoardSwitch->addLabel(1, courseware.courseware_id, courseware.courseware_name, 1, 0, 0);
            // True for the first courseware in use only, because takeCurrentPptID below fills the
            // id. With two in use both get a label, but the second does not replace the first as
            // the one shown.
            if (m_strCurrentPptID.isEmpty()) {
                m_bIsInterActivePPt = true;
                takePage(1);
                takeStep(0);
                takePageCount(courseware.page_count);
                takeCurrentPptID(courseware.courseware_id);
            }
        }
    }

    // Tested after the loop, which may have set the flag. An interactive id that the configuration
    // does not know enters neither branch, so the base address stays the one from the answer.
    if (!m_bIsInterActivePPt) {
        setPptBaseUrl(m_strPptBaseUrl);
        const QString &id = info.current_id;
        // A current courseware outside the room's list must come from elsewhere, so it is recorded
        // among the cloud ones. From then on classicalRecord and recordSize find it like the
        // others.
        if (!id.isEmpty() && !m_pptInfos.contains(id) && !m_cloudPptInfos.contains(id))
            m_cloudPptInfos.insert(id, pptRecord(id, info.current_name, info.current_page, info.current_step,
                                                 info.page_count, info.height, info.width));
        // The size from the catalogue has precedence; the one in the answer's head is used only
        // when no size is known for this id.
        if (!id.isEmpty() && !m_pptOriginalSizes.contains(id))
            m_pptOriginalSizes.insert(id, QSize(info.width, info.height));
        if (m_pQuestionIndexWidget)
            m_pQuestionIndexWidget->hide();
        if (m_pPublishQuesWid)
            m_pPublishQuesWid->setPublishEnabled(false);
        if (m_pThumbnailView)
            m_pThumbnailView->setInterActivePPt(false);
    } else if (coursewareInfo *courseware = currentCourseware()) {
        // The courseware's own base address replaces the one from the answer. It has to be in
        // place before applyLoadedToWindow runs, since coursewarePageUrl builds on this member.
        m_strPptBaseUrl = courseware->base_url;
        setPptBaseUrl(m_strPptBaseUrl);
        if (m_pPptWindow)
            m_pPptWindow->setCoursewareInfo(*courseware);
        m_strCurCoursewareId = courseware->courseware_id;
        refreshThumbnailsOfCourseware();
        if (m_pThumbnailView)
            m_pThumbnailView->show();
        showQuestionControls(true);
    }
}

void PPTMediator::showThumbnailsAtPage()
{
    // The page number is passed on only while the list is open. A collapsed list stays collapsed,
    // as this method never opens it.
    if (m_pThumbnailView) {
        m_pThumbnailView->show();
        if (!m_pThumbnailView->isCollapsed())
            m_pThumbnailView->updatePageNum(m_nCurrentPage);
    }
    if (m_pThumbViewBtn)
        m_pThumbViewBtn->setBtnEnabled(true);
}

void PPTMediator::closeThumbnails()
{
    if (m_pThumbnailView) {
        // The list is collapsed as well as hidden, and the button is deselected to match. After a
        // later showThumbnailsAtPage it is therefore still folded, and the button shows the same.
        m_pThumbnailView->setCollapsed(true);
        m_pThumbnailView->hide();
    }
    if (m_pThumbViewBtn) {
        m_pThumbViewBtn->setSelect(false);
        m_pThumbViewBtn->setBtnEnabled(false);
    }
}

void PPTMediator::refreshThumbnailsOfCourseware()
{
    coursewareInfo *courseware = currentCourseware();
    // The question pages are worked out even when there is no thumbnail view. Without a current
    // interactive courseware the earlier value is left as it is.
    if (courseware)
        m_questionPages = pptrules::questionPages(*courseware);
    if (!m_pThumbnailView)
        return;
    if (courseware) {
        m_pThumbnailView->setQuestionPages(m_questionPages);
        m_pThumbnailView->setInterActivePPt(true);
        m_pThumbnailView->setCoursewareRoot(courseware->base_url);
        // Without an entry nothing is set, so the view keeps its marks; showPublishedPages, by
        // contrast, would hand it an empty list.
        if (m_publishedPages.contains(m_strCurrentPptID))
            m_pThumbnailView->setPublishedPages(m_publishedPages.value(m_strCurrentPptID));
    } else {
        m_pThumbnailView->setInterActivePPt(false);
        m_pThumbnailView->setCoursewareRoot(m_strPptBaseUrl);
    }
}

void PPTMediator::showQuestionControls(bool selectIndex)
{
    const coursewareInfo *courseware = currentCourseware();
    // A classical courseware counts as having no questions, which hides the index and disables
    // publishing below.
    const int questions = courseware ? pptrules::questionCount(*courseware, m_nCurrentPage) : 0;
    if (m_pQuestionIndexWidget) {
        // The index is for choosing between questions, so a single question does not show it, and
        // neither does an inner index beyond the last one. With 3 questions, inner index 2 shows
        // it and inner index 3 hides it.
        if (questions > 1 && m_nInnerIndex < questions) {
            m_pQuestionIndexWidget->setQuestionCount(questions);
            // The widget's signal is emitted from here so that its listeners act as they do on a
            // click. The buttons count from 1 and the inner index from 0, hence the added one:
            // inner index 2 is button 3.
            if (selectIndex)
                emit m_pQuestionIndexWidget->sig_clickIndexBtn(m_nInnerIndex + 1);
            m_pQuestionIndexWidget->show();
        } else {
            m_pQuestionIndexWidget->hide();
        }
    }
    // One question is enough for publishing, unlike for the index above, but the class must have
    // begun.
    if (m_pPublishQuesWid)
        m_pPublishQuesWid->setPublishEnabled(questions > 0 && classBegun());
}

void PPTMediator::applyLoadedToWindow()
{
    if (!m_pPptWindow)
        return;
    const QString id = m_strCurrentPptID;
    // In these class types the current id alone picks the board, and the board status is rewritten
    // to match. The other class types keep their status and just load a page.
    if (corekit::isClassTypeOneOrThree()) {
        if (id.isEmpty()) {
            state()->setBoardStatus(DataSingleton::BoardWhiteboard);
            m_pPptWindow->showBoard(true, m_nWhiteBoardID);
            if (m_pThumbnailView)
                m_pThumbnailView->setInterActivePPt(m_bIsInterActivePPt);
            closeThumbnails();
        } else {
            state()->setBoardStatus(DataSingleton::BoardCourseware);
            m_pPptWindow->showBoard(false, m_nWhiteBoardID);
            loadPptUrl(coursewarePageUrl(id), id, m_bIsInterActivePPt);
        }
        updateBoardButtons();
    } else {
        // A filled catalogue without a current id still ends at the empty page, because
        // coursewarePageUrl returns it for an empty id.
        const bool hasCourseware = !m_pptInfos.isEmpty() || !id.isEmpty();
        loadPptUrl(hasCourseware ? coursewarePageUrl(id) : emptyPageUrl(), id, m_bIsInterActivePPt);
        if (onWhiteboard())
            updateBoardButtons();
    }
    // The sizes go in for either board and include those remembered from earlier catalogues.
    if (m_pPptWindow)
        m_pPptWindow->setPptSizes(m_pptOriginalSizes);
}

void PPTMediator::applyLoadedToLabels(const getPptInfo &info)
{
    const bool oneOrThree = corekit::isClassTypeOneOrThree();
    // Labels are for the teacher. Outside class types 1 and 3 a label is added only for a current
    // courseware, so the whiteboard label does not appear there unless an id is set that no other
    // case matches.
    if (!state()->isTeacher() || !m_pBoardSwitch || (!oneOrThree && m_strCurrentPptID.isEmpty()))
        return;
    // The first argument tells the kinds of label apart: 2 for a whiteboard, 1 for a courseware.
    // The cases below are tried in order: nothing to teach with, the answer's own courseware with
    // its place, a configured one chosen by applyLoadedCourseware at its start, and the whiteboard
    // for what is left.
    const auto whiteboardLabel = [this] { m_pBoardSwitch->addLabel(2, QString(), QString(), 1, 1, 0); };
    if (oneOrThree && m_pptInfos.isEmpty() && m_coursewareInfos.isEmpty() && m_strCurrentPptID.isEmpty())
        whiteboardLabel();
    else if (!info.current_id.isEmpty())
        m_pBoardSwitch->addLabel(1, info.current_id, info.current_name, info.current_page, info.current_step,
                                 info.inner_index);
    else if (m_coursewareInfos.contains(m_strCurrentPptID))
        m_pBoardSwitch->addLabel(1, m_strCurrentPptID, m_coursewareInfos.value(m_strCurrentPptID).courseware_name, 1,
                                 0, 0);
    else
        whiteboardLabel();
    // Runs after applyLoadedCourseware has recorded a current courseware from outside the room's
    // list, so the cloud catalogue passed here already contains it.
    m_pBoardSwitch->removeStaleLabels(m_coursewareInfos, m_cloudPptInfos, m_pptInfos);
}

void PPTMediator::applyLoadedToBars()
{
    const bool oneOrThree = corekit::isClassTypeOneOrThree();
    const bool whiteboard = onWhiteboard();
    const bool hasCourseware = !m_pptInfos.isEmpty() || !m_strCurrentPptID.isEmpty();
    if (m_pPageBar) {
        m_pPageBar->setHoldMode(m_bIsInterActivePPt);
        // On the whiteboard the bar works without any courseware, but only in class types 1 and 3;
        // elsewhere it needs a catalogue or a current id.
        m_pPageBar->setBtnEnabled((oneOrThree && whiteboard) || hasCourseware);
        if (auto *six = qobject_cast<PPTToolBar_Six *>(m_pPageBar.data())) {
            six->setPage(m_nCurrentPage);
            six->setMaxPage(hasCourseware ? m_nPptPageCounts : 0);
        }
    }
    if (m_pGoIndexBar) {
        // The same bar counts whiteboards or pages. On whiteboard 3 it shows 3 out of the largest
        // whiteboard number, whatever page the courseware is at.
        if (whiteboard) {
            m_pGoIndexBar->setMaxPage(pptrules::MaxWhiteboard, true);
            m_pGoIndexBar->setPage(m_nWhiteBoardID);
        } else {
            m_pGoIndexBar->setMaxPage(m_nPptPageCounts, hasCourseware);
            m_pGoIndexBar->setPage(m_nCurrentPage);
        }
    }
    if (m_pToolBar) {
        // The names come from the classical catalogue only, so they can be empty while an
        // interactive courseware is current. That is why the current id is tested separately in
        // both branches.
        const bool noNames = state()->getPptNameInfo().isEmpty();
        if (oneOrThree && (whiteboard || noNames)) {
            m_pToolBar->setDrawButtonsEnabled(true);
            if (!whiteboard && m_pPptWindow && m_strCurrentPptID.isEmpty())
                m_pPptWindow->showBoard(true, m_nWhiteBoardID);
        } else {
            m_pToolBar->setDrawButtonsEnabled(!noNames || !m_strCurrentPptID.isEmpty());
        }
    }
}

void PPTMediator::applyLoadedToSurfaces()
{
    if (!m_pPptWindow)
        return;
    // Built from the current id, which may still be empty; the branches below use it only once
    // they have found the id filled.
    const QString key = pageKeyOf(m_nCurrentPage, m_nInnerIndex);
    ImageArea *surface = coursewareSurface();
    if (isSixSeat()) {
        if (m_strCurrentPptID.isEmpty())
            return;
        if (surface)
            surface->setPageInfo(key, m_strCurrentPptID, m_nCurrentPage, m_nInnerIndex, true, false);
        // Needed even when there is no surface, so it stands outside the test for one.
        m_pPptWindow->updatePptPosition(m_strCurrentPptID);
    } else if (!onWhiteboard()) {
        if (surface && !m_strCurrentPptID.isEmpty()) {
            surface->setInstrumentsFlag(m_bIsInterActivePPt);
            surface->setPageInfo(key, m_strCurrentPptID, m_nCurrentPage, m_nInnerIndex, true, false);
        }
    } else if (ImageArea *board = whiteboardSurface()) {
        // A whiteboard has no courseware id, so its number serves as id and as page, with inner
        // index 0: board 3 is passed as the text 3 and the page 3. The last argument is true here
        // and false for a courseware.
        board->setPageInfo(QLatin1Char('/') + whiteboardCacheKey(m_nWhiteBoardID), QString::number(m_nWhiteBoardID),
                           m_nWhiteBoardID, 0, true, true);
    }
}

// -- the media catalogue ---------------------------------------------------------------------------

void PPTMediator::onMediaStartLoad(INotification *n)
{
    const getMediaInfo *info = notify::bodyOf<notify::MediaStartLoad>(n);
    if (!info)
        return;
    // The maps are not cleared first, so media from earlier answers remain and an entry with a
    // known id is replaced.
    for (const audio &item : info->audios) {
        audio entry;
        entry.audio_id = item.audio_id;
        entry.audio_name = item.audio_name;
        // The two parts are joined as they are, with no slash put between them, so one of them has
        // to bring it. An empty source would leave the bare base address.
        entry.audio_src = info->play_base_url + item.audio_src;
        m_audioInfos.insert(entry.audio_id, entry);
    }
    for (const video &item : info->videos) {
        video entry;
        entry.video_id = item.video_id;
        entry.video_name = item.video_name;
        entry.video_src_high = info->play_base_url + item.video_src_high;
        entry.video_src_low = info->play_base_url + item.video_src_low;
        // Pictures have a base address of their own, and the path comes without its ending:
        // clips/a becomes the base followed by clips/a_1.jpg.
        entry.img_relative_path = info->thumbnail_base_url + item.img_relative_path + QStringLiteral("_1.jpg");
        m_videoInfos.insert(entry.video_id, entry);
    }
    // The list gets the collected maps, not just the entries of this answer.
    if (m_pPptSelectView)
        m_pPptSelectView->setMediaList(m_audioInfos, m_videoInfos);
}
