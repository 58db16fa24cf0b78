// The courseware mediator's registration, its dispatch, the fan-out of its page state to the
// widgets that keep copies, and the board operations the reactions share.
#include "pptmediator.h"

#include "pptinterests.h"
#include "pptproxy.h"

#include <ppt/cpptselectview.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptnotifications.h>
#include <ppt/pptwindow.h>

#include <whiteboard/cbasepptoolbar.h>
#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/pptrefreshbar.h>

#include <app/appnotifications.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <common/scroonshot.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <login/loginnotifications.h>
#include <video/videonotifications.h>

#include <pulsekit/facade.h>

#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <QUuid>

namespace {

// The page snapshot waits this long after a page or board was shown; the screenshot taker waits
// 150 ms before it captures and plays no sound.
constexpr int PageShotDelayMs = 5000;
constexpr int ScreenShotDelayMs = 150;

} // namespace

// The constructor's subscriptions and the dispatch in handleNotification both come from this one
// table, so a new notification needs a row here and a handler, nothing else. A row without a
// handler still subscribes.
const QVector<PPTMediator::Interest> &PPTMediator::interests()
{
    using namespace notify;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The rows hold bare pointers to the names, which works because those names are static
    // constants.
    static const QVector<Interest> table{
        {EnterLiveroom::name, &PPTMediator::onEnterLiveroom},
        {GrantUpDown::name, &PPTMediator::onGrantUpDown},
        {LeaveLiveroom::name, &PPTMediator::onLeaveLiveroom},
        {ReenterLiveroom::name, &PPTMediator::onReenterLiveroom},
        {LiveStatusChanged::name, &PPTMediator::onLiveStatusChanged},
        {PptStartLoad::name, &PPTMediator::onPptStartLoad},
        {MediaStartLoad::name, &PPTMediator::onMediaStartLoad},
        {GrantUserId::name, &PPTMediator::onGrantUserId},
        {ReshowToolbar::name, &PPTMediator::onReshowToolbar},
        {DeleteToolbar::name, &PPTMediator::onDeleteToolbar},
        {ReceiveNewChat::name, &PPTMediator::onReceiveNewChat},
        {ChangeBoard::name, &PPTMediator::onChangeBoard},
        {ClassBegin::name, &PPTMediator::onClassBegin},
        {ClearRes::name, &PPTMediator::onClearRes},
        {ProcLaserPoint::name, &PPTMediator::onProcLaserPoint},
        {PencilBroadcast::name, &PPTMediator::onPencilBroadcast},
        {WhiteBoardClear::name, &PPTMediator::onWhiteBoardClear},
        {AddBoardPencilBroadcast::name, &PPTMediator::onAddBoardPencilBroadcast},
        {ChangePptPageBroadcast::name, &PPTMediator::onChangePptPageBroadcast},
        {ChangePptPageRes::name, &PPTMediator::onChangePptPageRes},
        {GetPencilListRes::name, &PPTMediator::onGetPencilListRes},
        {GetBoardPencilListRes::name, &PPTMediator::onGetBoardPencilListRes},
        {ResetInstrument::name, &PPTMediator::onResetInstrument},
        {RestorePptUi::name, nullptr},
        {ChangePptFromCloudDisk::name, &PPTMediator::onChangePptFromCloudDisk},
        {StudentManagementButtonStatusChanged::name, &PPTMediator::onStudentManagementButtonStatusChanged},
        {UserlistChange::name, &PPTMediator::onUserlistChange},
        {PublicClassLianMaiSuccessOrEnd::name, nullptr},
        {BeiginOrEndLianmaiStatus::name, &PPTMediator::onBeiginOrEndLianmaiStatus},
        {DoScreenShot::name, &PPTMediator::onDoScreenShot},
        {CommonNotifyJson::name, nullptr},
        {PptPencilUndoRes::name, &PPTMediator::onPptPencilUndoRes},
        {PptPencilRedoRes::name, &PPTMediator::onPptPencilRedoRes},
        {BoardPencilUndoRes::name, &PPTMediator::onBoardPencilUndoRes},
        {BoardPencilRedoRes::name, &PPTMediator::onBoardPencilRedoRes},
        {GetPptPageSteps::name, &PPTMediator::onGetPptPageSteps},
        {InteractivePptStartLoad::name, &PPTMediator::onInteractivePptStartLoad},
        {InteractivePptStartExercise::name, &PPTMediator::onInteractivePptStartExercise},
        {InteractivePptStopExercise::name, &PPTMediator::onInteractivePptStopExercise},
        {InteractivePptExerciseStatus::name, &PPTMediator::onInteractivePptExerciseStatus},
        {InterPptQuestinStatic::name, &PPTMediator::onInterPptQuestinStatic},
        {ReConnectSuccess::name, &PPTMediator::onReConnectSuccess},
        {OpenPhoneticQuesDlgShow::name, &PPTMediator::onEntriesSwitched},
        {OpenPhoneticQuesDlgHide::name, &PPTMediator::onEntriesSwitched},
        {PhoneticQuestionShow::name, &PPTMediator::onEntriesSwitched},
        {PhoneticQuestionHide::name, &PPTMediator::onEntriesSwitched},
        {ReadingQuestionReleaseDlgShow::name, &PPTMediator::onEntriesSwitched},
        {ReadingQuestionReleaseDlgHide::name, &PPTMediator::onEntriesSwitched},
        {LianmaiShow::name, &PPTMediator::onEntriesSwitched},
        {LianmaiHide::name, &PPTMediator::onEntriesSwitched},
    };
    return table;
}

// The timers and the event loop are children of this object and go with it; the screenshot taker
// gets no parent here. The message number takes a fresh UUID for each mediator and, being const,
// stays the same for its whole life.
PPTMediator::PPTMediator()
    : Mediator(QStringLiteral("PPTMediator"))
    , m_pPopupHideTimer(new QTimer(this))
    , m_textFont(QStringLiteral("Times"), 1)
    , m_pScreenShot(new corekit::ScroonShot(ScreenShotDelayMs, false))
    , m_pPageShotTimer(new QTimer(this))
    , m_pShotLoop(new QEventLoop(this))
    , m_strMsgNo(QUuid::createUuid().toString() + QStringLiteral("pptModule"))
{
    // PPTCommand constructs the mediator as the argument of registerMediator, so the list of names
    // is complete before that call runs.
    for (const Interest &interest : interests())
        appendNotification(QString::fromLatin1(interest.name), 0);
    m_pPopupHideTimer->setSingleShot(true);
    m_pPageShotTimer->setSingleShot(true);
    connect(m_pScreenShot, &corekit::ScroonShot::signalImagePrinted, this, &PPTMediator::slot_procScreenShootResult);
    // The timeout only raises a flag and captures nothing itself, so no snapshot starts from
    // inside a timer event.
    connect(m_pPageShotTimer, &QTimer::timeout, this, [this] { m_bPageShotDue = true; });
    // Looked up once and kept as a plain pointer. It is null when the proxy is not registered yet
    // or has another type, which is why the proxy has to be registered first.
    m_pPptProxy = dynamic_cast<PPTProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("PPTProxy")));
}

PPTMediator::~PPTMediator()
{
    // Deleted by hand because it was created without a parent.
    delete m_pScreenShot;
}

void PPTMediator::handleNotification(INotification *notification)
{
    const QString name = notification->getName();
    // Logged before the lookup, so notifications without a handler leave a trace too.
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("PPTMediator::handleNotification"), name});
    // Turned into a hash once, on the first notification, so that later ones need no walk through
    // the table. If a name stood in two rows, insert would keep only the later handler.
    static const QHash<QString, Handler> handlers = [] {
        QHash<QString, Handler> byName;
        for (const Interest &interest : interests())
            byName.insert(QString::fromLatin1(interest.name), interest.handler);
        return byName;
    }();
    // value() gives a null handler for an unknown name, so that case and a row with nullptr end
    // alike: RestorePptUi is logged and nothing is called, while EnterLiveroom goes on to
    // onEnterLiveroom with the same notification.
    if (const Handler handler = handlers.value(name))
        (this->*handler)(notification);
}

PPTWindow *PPTMediator::window() const
{
    // Null until a window is built, and null again once it is deleted, since the QPointer clears
    // itself.
    return m_pPptWindow;
}

// -- fan-out setters -----------------------------------------------------------------------

void PPTMediator::setCurrentPptID(const QString &id)
{
    // Each widget may be absent, and an absent one is skipped without being remembered. A widget
    // created later therefore has to be given the current state when it is made.
    if (m_pThumbnailView)
        m_pThumbnailView->setCurrentCoursewareId(id);
    if (m_pPptSelectView)
        m_pPptSelectView->setCurrentCoursewareId(id);
    if (m_pPptWindow)
        m_pPptWindow->setCurrentPptID(id);
    // The label strip keeps its current label itself: labels are made current as they are added
    // or clicked.
}

void PPTMediator::setPptBaseUrl(const QString &url)
{
    // The courseware window is left out: it receives complete addresses through loadPptUrl
    // instead.
    if (m_pThumbnailView)
        m_pThumbnailView->setCoursewareRoot(url);
    if (m_pPptSelectView)
        m_pPptSelectView->setCoursewareRoot(url);
}

void PPTMediator::setCurrentPage(int page)
{
    if (m_pThumbnailView)
        m_pThumbnailView->setCurrentPage(page);
    if (m_pPptWindow)
        m_pPptWindow->setCurrentPage(page);
}

void PPTMediator::setCurrentStep(int step)
{
    // Of the widgets, only the window is told the step; the thumbnails follow whole pages.
    if (m_pPptWindow)
        m_pPptWindow->setCurrentStep(step);
}

void PPTMediator::setInnerIndex(int index)
{
    if (m_pPptWindow)
        m_pPptWindow->setInnerIndex(index);
}

void PPTMediator::setPptPageCounts(int count)
{
    if (m_pThumbnailView)
        m_pThumbnailView->setPageCount(count);
}

// -- board operations ----------------------------------------------------------------------

void PPTMediator::loadPptUrl(const QString &url, const QString &pptId, bool bInteractive)
{
    const DataSingleton *state = DataSingleton::Instance();
    // Teachers and assistants may load at any time, students only while the class is running. A
    // student who gets here before class starts has the id recorded below but no page loaded.
    const bool mayLoad = state->isTeacher() || state->isAssistant()
                         || (state->isStudent() && state->getLiveStatus() == GlobalEnum::LiveBegun);
    // An address equal to the one last requested is not set again. On this path pptId is not
    // stored, so the current id stays as the caller left it.
    if (mayLoad) {
        // The window appends the page to what it loads; compare with what it was asked for.
        if (m_pPptWindow && m_pPptWindow->requestedUrl() != url)
            m_pPptWindow->setUrl(url, bInteractive);
        // Also leaves when there is no window or the address was unchanged; the id below is
        // recorded only for those who may not load.
        return;
    }
    // The member is assigned first because setCurrentPptID only passes the value to the widgets
    // and never stores it here.
    m_strCurrentPptID = pptId;
    setCurrentPptID(m_strCurrentPptID);
}

void PPTMediator::switchBoard(int boardId, int status)
{
    // Without a window the buttons are left alone as well.
    if (!m_pPptWindow)
        return;
    // The switch comes before the button update, which reads the board status from DataSingleton
    // and not from the status argument.
    m_pPptWindow->switchBoard(boardId, status);
    updateBoardButtons();
}

void PPTMediator::updateBoardButtons()
{
    // Read afresh on every call, so this can be called at any time to bring both bars in line with
    // the shared status.
    const bool whiteboard = DataSingleton::Instance()->getBoardStatus() == DataSingleton::BoardWhiteboard;
    // The flag means disabled: on the whiteboard both calls receive true, on any other board
    // status false.
    if (m_pRefreshBar)
        m_pRefreshBar->setBtnDisabled(whiteboard);
    if (m_pToolBar)
        m_pToolBar->setPptClickDisabled(whiteboard);
}

void PPTMediator::setToolButtonsEnabled(bool enabled)
{
    // Here true means enabled, the opposite sense to the flag in updateBoardButtons. The refresh
    // bar is not touched.
    if (m_pToolBar)
        m_pToolBar->setEnabled(enabled);
    if (m_pPageBar)
        m_pPageBar->setBtnEnabled(enabled);
}
