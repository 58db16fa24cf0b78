// The courseware mediator's feature buttons: the courseware list and what its tiles change, the
// interactions pop-up and its choices, the question-bank pop-up, and student management.
#include "pptmediator.h"
#include "pptroomstate.h"

#include <ppt/cpptselectview.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptnotifications.h>
#include <ppt/pptwindow.h>

#include <interactive/interactivewidget.h>
#include <quizdock/quesbankpushrecordwidget.h>
#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/cwhiteboardandcoursewareswitch.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptgoindextoolbar.h>
#include <whiteboard/pptthumbviewbtn.h>
#include <whiteboard/ppttoolbar_six.h>

#include <app/appnotifications.h>
#include <app/notify.h>
#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/functionmodulestatus.h>
#include <corekit/kxconfirmdialog.h>
#include <login/loginnotifications.h>

#include <QTimer>

#include <algorithm>
#include <initializer_list>

namespace {

using pptroom::actionRecord;
using pptroom::flagRecord;

// The placing kinds of the three feature pop-ups.
constexpr int InteractionsKind = 5;
constexpr int QuestionBankKind = 6;
constexpr int CoursewareListKind = 8;
// The list is a tile row per courseware, audio and video, up to a limit.
constexpr int ListRowHeight = 135;
// Three rows need 3 * 135 = 405 and fit; four would need 540 and are cut to this limit.
constexpr int ListMaxHeight = 532;
const QString ListBackground = QStringLiteral(":/res/ppt/instruments-icons/pptselectbackground.png");

// The reports of the handlers connected by these slots name the slot, marked as its handler.
const QString ListHandler = QStringLiteral("PPTMediator::slot_courseWareBtnClicked::<lambda>");
const QString InteractionsHandler = QStringLiteral("PPTMediator::slot_interactiveBtnClicked::<lambda>");

GlobalEnum::ClassType classType()
{
    return DataSingleton::Instance()->getClassType();
}

// True as soon as one of the given modules is in operation; an empty list gives false. The status
// is asked at each call, so handlers that use this judge by the moment of the click and not by the
// moment they were connected.
bool anyInOperation(std::initializer_list<FunctionModuleStatus::FuncModuleName> modules)
{
    const FunctionModuleStatus &status = DataSingleton::Instance()->getFuncModulesStatus();
    return std::any_of(modules.begin(), modules.end(),
                       [&status](FunctionModuleStatus::FuncModuleName m) { return status.isSomeModuleInOpring(m); });
}

} // namespace

// -- the courseware list ----------------------------------------------------------------------

void PPTMediator::slot_courseWareBtnClicked(QPoint oTopLeftGlobalPoint)
{
    flagRecord("PPTMediator::slot_courseWareBtnClicked");
    // Checked before anything is hidden or restored: while an exercise runs, the click changes
    // nothing here and only brings up the tip.
    if (m_bExercising) {
        showTurnBlockedTip();
        return;
    }
    hideAllPopups();
    restorePageView();
    // The list is built on the first click that gets this far and kept. Its height, current id and
    // root are set in makeCoursewareList, so later clicks that find the list do not set them again
    // here.
    if (!m_pPptSelectView)
        makeCoursewareList();

    CPptSelectView *list = m_pPptSelectView;
    // The catalogues are handed over on each click, since they may have changed while the list was
    // hidden. This comes before the toolbar check, so without a toolbar the list is filled but not
    // shown.
    list->setPptList(pptroom::onWhiteboard(), m_pptInfos);
    list->setCoursewareList(pptroom::onWhiteboard(), m_coursewareInfos);
    list->setMediaList(m_audioInfos, m_videoInfos);
    if (!m_pToolBar)
        return;
    list->show();
    // The countdown covers a list that the user never enters. Once sig_focusIn comes, the handler
    // in connectCoursewareList stops the timer, and from then on sig_focusOut hides the list.
    startPopupHideTimer(list);
    list->raise();
    list->move(popupPosition(CoursewareListKind, list, oTopLeftGlobalPoint));
}

void PPTMediator::makeCoursewareList()
{
    // Interactive courseware does not count; the height stays what it is now.
    const int rows = m_pptInfos.size() + m_audioInfos.size() + m_videoInfos.size();
    // With two courseware files, one audio and no video this gives 135 * 3 = 405. With empty
    // catalogues it is 0.
    const int height = std::min(ListMaxHeight, ListRowHeight * rows);
    auto *list = new CPptSelectView(ListBackground, 20, 20, 147, height, Qt::Vertical,
                                    DataSingleton::Instance()->m_pTopWidget);
    m_pPptSelectView = list;
    list->setCurrentCoursewareId(m_strCurrentPptID);
    list->setCoursewareRoot(m_strPptBaseUrl);
    connectCoursewareList(list);
    list->setScrollBarStyleSheet(UiStyle::ThinScrollBarStyle);
    list->setScrollBarMargins(1, 1, 10, 10);
}

// Must run once per list: Qt does not merge repeated connections, so a second run would make each
// handler below act twice for one signal.
void PPTMediator::connectCoursewareList(CPptSelectView *list)
{
    connect(list, &CCscrollBarWidget::sig_focusIn, this, [this] { m_pPopupHideTimer->stop(); });
    // The list itself is the receiver, so leaving it hides it at once, with no countdown.
    connect(list, &CCscrollBarWidget::sig_focusOut, list, &QWidget::hide);
    connect(list, &CPptSelectView::sig_updatePptInfo, this, &PPTMediator::onListUpdatePptInfo);
    connect(list, &CPptSelectView::sig_savePptStatus, this, &PPTMediator::onListSavePptStatus);
    connect(list, &CPptSelectView::sig_changePptUrl, this, &PPTMediator::onListChangePptUrl);
    connect(list, &CPptSelectView::sig_changePpt, this, &PPTMediator::onListChangePpt);
    connect(list, &CPptSelectView::sig_changeMedia, this, &PPTMediator::onListChangeMedia);
    connect(list, &CPptSelectView::sig_cloudDiskClicked, this, &PPTMediator::onListCloudDiskClicked);
}

// Emitted under the list's lock: nothing here may call a locked operation of the list (the
// fan-out setters reach only its two unlocked ones).
void PPTMediator::onListUpdatePptInfo(const QString &pptID, int nPptPageCounts, int nCurrentPage, int nCurrentStep,
                                      int innerIndex, bool bInterPpt)
{
    actionRecord(ListHandler, QStringLiteral("sig_updatePptInfo"),
                 {QStringLiteral("pptID"), QStringLiteral("pptPageCounts"), QStringLiteral("currentPage"),
                  QStringLiteral("currentStep"), QStringLiteral("innerIndex"), QStringLiteral("bInterPPt")},
                 {pptID, nPptPageCounts, nCurrentPage, nCurrentStep, innerIndex, bInterPpt});
    // Set before the branches and whether or not the id is known, because the surface and the page
    // bar below take their mode from this member.
    m_bIsInterActivePPt = bInterPpt;
    if (bInterPpt) {
        // An interactive id that is not in the catalogue leaves the window's record, the current
        // courseware id and the base URL as they were. The check also keeps operator[] below from
        // adding an empty record to the map.
        if (m_coursewareInfos.contains(pptID)) {
            const coursewareInfo &record = m_coursewareInfos[pptID];
            if (m_pPptWindow)
                m_pPptWindow->setCoursewareInfo(record);
            m_strCurCoursewareId = pptID;
            setPptBaseUrl(record.base_url);
        }
    } else {
        // Classical courseware shares one root, so the base URL goes back to it after an
        // interactive one has put its own in place.
        setPptBaseUrl(m_strPptBaseUrl);
    }

    if (m_pThumbnailView)
        m_pThumbnailView->setInterActivePPt(bInterPpt);
    if (ImageArea *surface = coursewareSurface())
        surface->setInstrumentsFlag(m_bIsInterActivePPt);
    if (m_pPageBar)
        m_pPageBar->setHoldMode(m_bIsInterActivePPt);

    // onListChangePpt depends on these members: it takes the page count from here and, through
    // slot_sendChangePptPage, the inner index. The list therefore has to emit sig_updatePptInfo
    // before sig_changePpt, or the class gets the values of the former courseware.
    m_nPptPageCounts = nPptPageCounts;
    m_nCurrentPage = nCurrentPage;
    setPptPageCounts(m_nPptPageCounts);
    setCurrentPage(m_nCurrentPage);
    m_nInnerIndex = innerIndex;
    setInnerIndex(m_nInnerIndex);
    m_nCurrentStep = nCurrentStep;
    setCurrentStep(m_nCurrentStep);
    m_strCurrentPptID = pptID;
    setCurrentPptID(m_strCurrentPptID);
}

// Emitted under the list's lock. The courseware reopens where it was left.
void PPTMediator::onListSavePptStatus(const QString &strPptID, int nPage, int nStep, int innerIndex)
{
    actionRecord(ListHandler, QStringLiteral("sig_savePptStatus"),
                 {QStringLiteral("pptID"), QStringLiteral("page"), QStringLiteral("step"), QStringLiteral("innerIndex")},
                 {strPptID, nPage, nStep, innerIndex});
    // The id may be in either catalogue, so both are searched. Using find keeps an unknown id from
    // adding a record. The inner index is not stored here; only the interactive records below take
    // it.
    for (QMap<QString, ppt> *catalogue : {&m_pptInfos, &m_cloudPptInfos}) {
        auto found = catalogue->find(strPptID);
        if (found != catalogue->end()) {
            found->page_num = nPage;
            found->step = nStep;
        }
    }
    auto courseware = m_coursewareInfos.find(strPptID);
    if (courseware != m_coursewareInfos.end()) {
        // The extra fields hold the reading position: leaving at page 4, step 2, inner index 1
        // stores 4, 2 and 1 in this order. Code that reads them back must keep the same order.
        courseware->extra1 = nPage;
        courseware->extra2 = nStep;
        courseware->extra3 = innerIndex;
    }
}

void PPTMediator::onListChangePptUrl(const QString &strUrl, bool bInterPpt)
{
    // Cleared before the window gets the new address, so that a request noted for the former
    // document does not count for the new one. It is cleared even when there is no window.
    m_bPageRequested = false;
    actionRecord(ListHandler, QStringLiteral("sig_changePptUrl"), {QStringLiteral("url")}, {strUrl});
    if (m_pPptWindow)
        m_pPptWindow->setUrl(strUrl, bInterPpt);
}

void PPTMediator::onListChangePpt(const QString &strPptID, int nPage, int nStep, int innerIndex, int nTotalPage,
                                  const QString &strPptName)
{
    actionRecord(ListHandler, QStringLiteral("sig_changePpt"),
                 {QStringLiteral("pptid"), QStringLiteral("page"), QStringLiteral("step"), QStringLiteral("innerIndex"),
                  QStringLiteral("pptname")},
                 {strPptID, nPage, nStep, innerIndex, strPptName});
    Q_UNUSED(nTotalPage) // the page count came with sig_updatePptInfo and is in the catalogue
    // The class's page change, as the page code asks for it: the catalogue gives the page size and
    // count, the inner index is the one just taken from the list; the publish button goes off.
    slot_sendChangePptPage(strPptID, nPage, nStep);
    // The label gets the inner index of the signal itself, while the message sent above uses
    // m_nInnerIndex; the two agree as long as sig_updatePptInfo came first.
    if (m_pBoardSwitch)
        m_pBoardSwitch->addLabel(1, strPptID, strPptName, nPage, nStep, innerIndex);
    // The cast gives null for a missing bar or one of another kind, so an OVS class with a
    // different page bar skips this step.
    if (classType() == GlobalEnum::ClassTypeOVS) {
        if (auto *sixSeatBar = qobject_cast<PPTToolBar_Six *>(m_pPageBar.data()))
            sixSeatBar->setMaxPage(m_nPptPageCounts);
    }
    if (m_pGoIndexBar)
        m_pGoIndexBar->setMaxPage(m_nPptPageCounts, true);
    // The thumbnail view and its button are changed together, so that the button does not look
    // pressed while the view is collapsed.
    if (m_pThumbnailView)
        m_pThumbnailView->setCollapsed(true);
    if (m_pThumbViewBtn)
        m_pThumbViewBtn->setSelect(false);
}

void PPTMediator::onListChangeMedia(int nType, const QString &strUrl, const QString &strName, const QString &strID)
{
    actionRecord(ListHandler, QStringLiteral("sig_changeMedia"),
                 {QStringLiteral("url"), QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("id")},
                 {strUrl, nType, strName, strID});
    // Type 1 is a video and type 2 an audio; another value is recorded above but sends nothing.
    // The body lives on the stack, so a receiver has to copy what it wants to keep before send
    // returns.
    if (nType == 1) {
        video chosen;
        chosen.video_name = strName;
        chosen.video_src_high = strUrl;
        chosen.video_id = strID;
        notify::send<notify::VideoChange>(&chosen);
    } else if (nType == 2) {
        audio chosen;
        chosen.audio_name = strName;
        chosen.audio_src = strUrl;
        chosen.audio_id = strID;
        notify::send<notify::AudioChange>(&chosen);
    }
}

void PPTMediator::onListCloudDiskClicked()
{
    actionRecord(ListHandler, QStringLiteral("sig_cloudDiskClicked"));
    // The body is a local variable, so its address is valid only until send returns.
    bool open = true;
    notify::send<notify::OpenCloudDisk>(&open);
}

// -- the interactions -------------------------------------------------------------------------

void PPTMediator::slot_interactiveBtnClicked(QPoint oTopLeftGlobalPoint)
{
    flagRecord("PPTMediator::slot_interactiveBtnClicked");
    hideAllPopups();
    restorePageView();
    const GlobalEnum::ClassType type = classType();
    // The constructor's flags follow the class type of the first click and stay with the menu. The
    // height below is chosen again on each click.
    if (!m_pInteractiveWidget) {
        QWidget *top = DataSingleton::Instance()->m_pTopWidget;
        const bool openClass = type == GlobalEnum::ClassTypeOpen;
        auto *menu = new InteractiveWidget(type == GlobalEnum::ClassTypeOVN || openClass, openClass, top, !openClass);
        // As a child of the top widget the menu is positioned in that widget's coordinates and is
        // deleted with it.
        menu->setParent(top);
        m_pInteractiveWidget = menu;
        connectInteractions(menu);
    }
    if (!m_pToolBar)
        return;
    InteractiveWidget *menu = m_pInteractiveWidget;
    // Sized before popupPosition is called, because the menu is passed to it and its size should
    // already be the one that will be shown. An OVS class gets the low menu, 80 instead of 230.
    menu->resize(253, type == GlobalEnum::ClassTypeOVS ? 80 : 230);
    menu->move(popupPosition(InteractionsKind, menu, oTopLeftGlobalPoint));
    menu->show();
    menu->raise();
    startPopupHideTimer(menu);
}

// Called once, when the menu is created; calling it again would send each notification twice for
// one choice. Each of the three guarded choices leaves its own module out of its check, so a
// running co-streaming, for instance, does not block the click that ends it.
void PPTMediator::connectInteractions(InteractiveWidget *menu)
{
    using Module = FunctionModuleStatus;
    connect(menu, &InteractiveWidget::sig_focusIn, this, [this] { m_pPopupHideTimer->stop(); });

    // The reading question writes its record also when a running module refuses it; the phonetic
    // question too, after the notification it may not send.
    connect(menu, &InteractiveWidget::sig_readingQuestionReleaseDlgShow, this, [] {
        actionRecord(InteractionsHandler, QStringLiteral("readingQuestionReleaseDlgShow"));
        if (!anyInOperation({Module::OpenPhoneticQues, Module::Lianmai, Module::PhoneticQuestion, Module::PushingQuestion}))
            notify::send<notify::ReadingQuestionReleaseDlgOpen>();
    });
    connect(menu, &InteractiveWidget::sig_phoneticDlgShow, this, [] {
        if (!anyInOperation({Module::OpenPhoneticQues, Module::Lianmai, Module::ReadingQuestion, Module::PushingQuestion}))
            notify::send<notify::PhoneticQuestion>();
        actionRecord(InteractionsHandler, QStringLiteral("phonetic_question"));
    });
    // Co-streaming refused leaves no trace.
    connect(menu, &InteractiveWidget::sig_lianmaiBtnClicked, this, [](bool bLianmaiOrEnd) {
        if (anyInOperation({Module::OpenPhoneticQues, Module::PhoneticQuestion, Module::ReadingQuestion,
                            Module::PushingQuestion}))
            return;
        // The flag travels as an int, 1 to begin and 0 to end, in a local that is valid only while
        // send runs.
        int begin = bLianmaiOrEnd ? 1 : 0;
        notify::send<notify::LianMaiBtnClicked>(&begin);
        actionRecord(InteractionsHandler, QStringLiteral("lianmaiBtnClicked"));
    });

    // The others are never refused here: their dialogs decide.
    struct Choice
    {
        // The sender is a plain function pointer, so a row's lambda cannot capture anything. A
        // choice that needs a check or a body has to be connected on its own, like the three
        // above.
        void (InteractiveWidget::*signal)();
        void (*send)();
        const char *action;
    };
    static const Choice choices[] = {
        {&InteractiveWidget::sig_countDownSettingDlgShow, [] { notify::send<notify::CountdownSettingDlgClicked>(); },
         "countdownsettingdlgclicked"},
        {&InteractiveWidget::sig_abcdSettingDlgShow, [] { notify::send<notify::AbcdSettingDlgClicked>(); },
         "abcdsettingdlgclicked"},
        {&InteractiveWidget::sig_answerSettingDlgShow, [] { notify::send<notify::AnswerSettingDlgClicked>(); },
         "answersettingdlgclicked"},
        {&InteractiveWidget::sig_everyoneRewardSendDlgShow,
         [] { notify::send<notify::EveryoneRewardSendDlgClicked>(); }, "evreryontrewardsenddlgclicked"},
        {&InteractiveWidget::sig_noticeDlgShow, [] { notify::send<notify::PublishNotification>(); },
         "publish_notification"},
        {&InteractiveWidget::sig_luckyDrawDlgShow, [] { notify::send<notify::LuckyDrawDlgShow>(); },
         "lucky_draw_dlgshow"},
    };
    for (const Choice &choice : choices) {
        // The row is captured by value, so each connection keeps its own copy and does not refer
        // to the loop variable after the loop ends.
        connect(menu, choice.signal, this, [choice] {
            choice.send();
            actionRecord(InteractionsHandler, QString::fromLatin1(choice.action));
        });
    }
}

// -- the question bank and student management -------------------------------------------------

void PPTMediator::slot_questionBankBtnClicked(QPoint oTopLeftGlobalPoint)
{
    flagRecord("PPTMediator::slot_questionBankBtnClicked");
    hideAllPopups();
    restorePageView();
    // Created once, with the constructor's flag taken from the class type at that time: false for
    // an open class, true for the others.
    if (!m_pQuesBankWidget) {
        auto *popup = new QuesBankPushRecordWidget(classType() != GlobalEnum::ClassTypeOpen,
                                                   DataSingleton::Instance()->m_pTopWidget);
        m_pQuesBankWidget = popup;
        connect(popup, &QuesBankPushRecordWidget::sig_focusIn, this, [this] { m_pPopupHideTimer->stop(); });
        // The dialogs open where the button was at this first click, also on later clicks.
        const QPoint firstClick = oTopLeftGlobalPoint;
        connect(popup, &QuesBankPushRecordWidget::sigPushClicked, this, [firstClick] {
            // The captured point is const inside the lambda, so a fresh copy is sent. A receiver
            // that changes the body leaves the stored point as it was for the next click.
            QPoint at = firstClick;
            notify::send<notify::OpenPushQuestionDlg>(&at);
        });
        connect(popup, &QuesBankPushRecordWidget::sigRecordClicked, this, [firstClick] {
            QPoint at = firstClick;
            notify::send<notify::OpenQuestionRecordDlg>(&at);
        });
    }
    if (!m_pToolBar)
        return;
    QuesBankPushRecordWidget *popup = m_pQuesBankWidget;
    // The pop-up follows the current click, unlike the dialogs opened from it. It is not resized
    // here, so it is placed with the size it already has.
    popup->move(popupPosition(QuestionBankKind, popup, oTopLeftGlobalPoint));
    popup->show();
    popup->raise();
    startPopupHideTimer(popup);
}

// Opens no pop-up of the mediator, so it neither hides the others nor restores the page view
// before sending.
void PPTMediator::slot_studentManagementBtnClicked()
{
    flagRecord("PPTMediator::slot_studentManagementBtnClicked");
    notify::send<notify::StudentManagementOpen>();
}
