// The courseware mediator's interactive courseware and visibility reactions: the courseware
// configuration, the exercise answers with their publishing and report dialogs, drawing rights
// granted and revoked, the tool bar shown and hidden, and the entries other features switch.
#include "pptmediator.h"
#include "pptroomstate.h"

#include "interactiverules.h"
#include "pptinterests.h"
#include "pptproxy.h"

#include <ppt/cinterpptpublishingdlg.h>
#include <ppt/cpptthumbnailview.h>
#include <ppt/pptnotifications.h>
#include <ppt/ppttabview.h>
#include <ppt/pptwindow.h>

#include <interactive/interactivewidget.h>
#include <whiteboard/cbasetoolbar.h>
#include <whiteboard/imagearea.h>
#include <whiteboard/pptpublishqueswid.h>
#include <whiteboard/toolbar.h>
#include <whiteboard/toolbar_six.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/fromjsontool.h>
#include <corekit/functionmodulestatus.h>
#include <corekit/nativeandjsondlg.h>
#include <video/videonotifications.h>

#include <mirrow/mirrow.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

const QSize ReportDialogSize(1200, 700);
constexpr int ReportDialogType = 3;
constexpr int ReportDragStripHeight = 55;
constexpr int GrantedRole = 1;
constexpr quint32 TeacherUserType = 3;
constexpr quint32 UserEntered = 0;
constexpr quint32 UserLeft = 1;

FunctionModuleStatus &modules()
{
    return DataSingleton::Instance()->getFuncModulesStatus();
}

QString ownUserId()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo->user_id;
}

// The screen the report dialog keeps to: the first when the class is recorded on the second
// screen or there is no second one, else the second.
QRect reportArea()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QRect();
    // An empty list has already returned, so when first is false there are at least two screens
    // and index 1 is valid. With one screen the recording mode makes no difference: index 0 is
    // taken either way.
    const bool first = DataSingleton::Instance()->getClassRecordingMode() == GlobalEnum::RecordingFull
                       || screens.size() == 1;
    return screens.at(first ? 0 : 1)->availableGeometry();
}

} // namespace

// -- the courseware configuration ----------------------------------------------------------

void PPTMediator::onInteractivePptStartLoad(INotification *n)
{
    // A notification without a body still empties both maps and sends both requests, so entries of
    // an earlier configuration do not survive it.
    const getCoursewareInfo *config = notify::bodyOf<notify::InteractivePptStartLoad>(n);
    // Both maps are keyed by the courseware id and are filled together. The empty page list put in
    // for each courseware matters: onInteractivePptExerciseStatus and onInteractivePptStopExercise
    // add pages to an entry they find and do not create one.
    m_coursewareInfos.clear();
    m_publishedPages.clear();
    if (config) {
        for (const coursewareInfo &courseware : config->coursewares) {
            m_coursewareInfos.insert(courseware.courseware_id, courseware);
            m_publishedPages.insert(courseware.courseware_id, {});
        }
    }
    // The requests go out once the maps are ready, since the exercise status is sorted into
    // m_publishedPages by courseware id. m_strMsgNo travels with the second request, and the
    // status handler drops an answer whose extra differs from it.
    if (m_pPptProxy) {
        m_pPptProxy->broadGetPptInfo();
        m_pPptProxy->getCoursewareExerciseStatusReq(m_strMsgNo);
    }
}

// -- the exercise answers ------------------------------------------------------------------

void PPTMediator::setExerciseRunning(const QString &exerciseId)
{
    // The id is kept for onFinishQuestion, which needs it to ask for the stop. Two handlers come
    // here: the answer to a start request, and a status that names an unfinished exercise.
    m_strExerciseID = exerciseId;
    m_bExercising = true;
    modules().updateStatus(FunctionModuleStatus::PushingCoursewareQuestionInNormal, true);
    if (m_pPublishQuesWid)
        m_pPublishQuesWid->setPublishing(true);
}

// Emptying the id also makes onFinishQuestion send nothing, as it tests for an empty one.
void PPTMediator::setExerciseIdle()
{
    m_strExerciseID.clear();
    m_bExercising = false;
    modules().updateStatus(FunctionModuleStatus::PushingCoursewareQuestionInNormal, false);
}

void PPTMediator::onInteractivePptStartExercise(INotification *n)
{
    // The exercise counts as running from this answer on, not from the click on publish. An answer
    // whose extra is not this mediator's m_strMsgNo is ignored. m_nCountdownSeconds was stored by
    // onPublishQuestion before the request: with 60 the countdown dialog is made, with 0 or less
    // there is just the report.
    const coursewareExerciseStartRes *answer = notify::bodyOf<notify::InteractivePptStartExercise>(n);
    if (!answer || answer->extra != m_strMsgNo)
        return;
    setExerciseRunning(answer->courseware_exercise_id);
    if (m_nCountdownSeconds > 0)
        ensurePublishingDialog();
    openReportDialog();
}

// At most one countdown dialog exists at a time. While m_pPublishingDlg is set a further call
// changes nothing, not even the seconds; the pointer is emptied when the dialog reports its
// closing or when the exercise stops.
void PPTMediator::ensurePublishingDialog()
{
    if (m_pPublishingDlg)
        return;
    QWidget *top = DataSingleton::Instance()->m_pTopWidget;
    auto *dialog = new CInterPptPublishingDlg(m_nCountdownSeconds, top);
    m_pPublishingDlg = dialog;
    // The countdown's end needs nothing here: the teacher finishes the question.
    connect(dialog, &CInterPptPublishingDlg::sig_publishtimeout, this, [] {});
    connect(dialog, &PopupDialog::sendClose, this, [this] { m_pPublishingDlg = nullptr; });
    connect(dialog, &CInterPptPublishingDlg::sig_moduleInOperation, this,
            [](FunctionModuleStatus::FuncModuleName module, bool busy) { modules().updateStatus(module, busy); });
    // The open class shows it in the top widget's lower right corner; the other classes make it only.
    if (DataSingleton::Instance()->getClassType() != GlobalEnum::ClassTypeOpen)
        return;
    // The position is worked out after show, in global coordinates. A top widget at (100, 50)
    // sized 1000 by 600 has its QRect corner at (1099, 649), because Qt counts the last pixel
    // inside; a dialog of 300 by 200 then goes to (799, 449). Without a top widget it stays where
    // show put it.
    dialog->show(false);
    if (top) {
        const QPoint corner = QRect(top->mapToGlobal(QPoint(0, 0)), top->size()).bottomRight();
        dialog->move(corner.x() - dialog->width(), corner.y() - dialog->height());
    }
}

void PPTMediator::openReportDialog()
{
    // The dialog is made on the first call and used again until onInteractivePptStopExercise lets
    // it go. The signals are connected in this block alone, so opening it again does not connect
    // them twice.
    if (!m_pReportDlg) {
        // There is no parent to delete this dialog, so its end is up to the mediator: the stop
        // handler does it with deleteLater.
        auto *dialog = new NativeAndJsonDlg(ReportDialogSize, ReportDialogType, nullptr);
        m_pReportDlg = dialog;
        dialog->setRectOfCanDrag(QRect(0, 0, dialog->width(), ReportDragStripHeight));
        connect(dialog, &NativeAndJsonDlg::sigRecJsJson, this, &PPTMediator::onReceiveJsJson);
        // Module 19 is busy exactly while the report is on screen.
        connect(dialog, &NativeAndJsonDlg::sigHideOrShowEvent, this, [](bool hidden) {
            modules().updateStatus(FunctionModuleStatus::PushingInterPptQuestionStatic, !hidden);
        });
    }
    // Loading may wait for the browser in a nested loop, where the dialog may go.
    showAssistantReport();
    // The member is read again after the loading instead of keeping the pointer from above. If the
    // stop handler ran in the nested loop, the member is null by now and there is nothing left to
    // place or show.
    NativeAndJsonDlg *dialog = m_pReportDlg;
    if (!dialog)
        return;
    // The area is asked for at each opening, so a screen added or a recording mode changed since
    // the last time is taken into account, for the limits of dragging as well as for the centring.
    const QRect area = reportArea();
    dialog->setRectOfCanMove(area);
    dialog->move(interactiverules::centredTopLeft(area, dialog->size()));
    dialog->show();
}

void PPTMediator::showPublishedPages()
{
    // An id without an entry gives an empty list, so the view then gets no published pages instead
    // of keeping those of the courseware shown before.
    if (!m_strCurrentPptID.isEmpty() && m_pThumbnailView)
        m_pThumbnailView->setPublishedPages(m_publishedPages.value(m_strCurrentPptID));
}

void PPTMediator::onInteractivePptExerciseStatus(INotification *n)
{
    // This status serves the first load and the reconnection alike. It first completes the
    // published pages, then settles whether an exercise is still open: an unfinished id brings the
    // running state and the report back, an empty one sets everything idle.
    const CoursewareExerciseStatus *status = notify::bodyOf<notify::InteractivePptExerciseStatus>(n);
    if (!status || status->extra != m_strMsgNo)
        return;
    for (const coursewareExerciseItem &item : status->exercises) {
        // Exercises of a courseware that is not in the configuration find no entry and are passed
        // over. Pages already listed are kept, so asking for the status again adds just the new
        // ones: with 2 and 5 listed, a status naming 2, 5 and 7 appends 7.
        auto pages = m_publishedPages.find(item.courseware_id);
        // The status lists every exercise, and a page may have had several: each page counts once.
        if (pages != m_publishedPages.end() && !pages->contains(int(item.page_num)))
            pages->append(int(item.page_num));
    }
    // This comes before the branch below because the published pages have to be shown whether or
    // not an exercise is still running.
    showPublishedPages();
    // In green screen recording an unfinished exercise is not taken up again: the state goes idle
    // even when the status names one, and the report stays unopened.
    if (DataSingleton::Instance()->getClassRecordingMode() == GlobalEnum::RecordingGreenScreen
        || status->unfinished_courseware_exercise_id.isEmpty()) {
        setExerciseIdle();
        return;
    }
    setExerciseRunning(status->unfinished_courseware_exercise_id);
    openReportDialog();
}

void PPTMediator::onInteractivePptStopExercise(INotification *n)
{
    const coursewareExerciseStartRes *answer = notify::bodyOf<notify::InteractivePptStopExercise>(n);
    if (!answer || answer->extra != m_strMsgNo)
        return;
    // The local state ends with the service's answer, not with the click on finish, and an answer
    // with a different extra leaves everything as it is.
    m_bExercising = false;
    modules().updateStatus(FunctionModuleStatus::PushingCoursewareQuestionInNormal, false);
    if (m_pPublishQuesWid)
        m_pPublishQuesWid->setPublishing(false);
    // The member is emptied before close, so code that runs during the closing already finds no
    // dialog; the local pointer is what close is called on.
    if (CInterPptPublishingDlg *publishing = m_pPublishingDlg) {
        m_pPublishingDlg = nullptr;
        publishing->close();
    }
    if (NativeAndJsonDlg *report = m_pReportDlg) {
        m_pReportDlg = nullptr;
        // Hiding comes before disconnecting, so that the hide signal can still reach the lambda
        // from openReportDialog that marks the module as free again. Once disconnected, nothing
        // the dialog emits before its deletion reaches the mediator.
        report->hide();
        report->disconnect(this);
        // Deletion is put off to the event loop because this handler may be running inside the
        // nested loop in which the dialog itself is loading.
        report->deleteLater();
    }
    // The page counted as published is the one shown at this moment. The check for duplicates
    // keeps it listed once even when it was published before, and a courseware outside the
    // configuration has no entry to add to.
    auto pages = m_publishedPages.find(m_strCurrentPptID);
    if (pages != m_publishedPages.end() && !pages->contains(m_nCurrentPage))
        pages->append(m_nCurrentPage);
    showPublishedPages();
}

void PPTMediator::onInterPptQuestinStatic(INotification *n)
{
    const QString *json = notify::bodyOf<notify::InterPptQuestinStatic>(n);
    if (!json || !m_pReportDlg)
        return;
    // The JSON names its window by a decimal number in window_id, which must equal the native
    // handle of the report dialog. Text that is empty or not a number leaves isNumber false, so
    // the message is dropped and not compared as 0.
    bool isNumber = false;
    const QString windowText = FromJsonTool(*json).getDataValue(QStringLiteral("window_id")).toString();
    const quint64 windowId = windowText.toULongLong(&isNumber, 10);
    if (isNumber && windowId == quint64(m_pReportDlg->winId()))
        m_pReportDlg->sendJsonToJs(*json);
}

void PPTMediator::onReConnectSuccess(INotification *)
{
    // The exercise may have ended while the connection was down, so the service is asked again.
    // The answer goes through onInteractivePptExerciseStatus, which either resumes the exercise
    // and shows the report or sets the state idle.
    if (m_bExercising && m_pReportDlg && m_pPptProxy)
        m_pPptProxy->getCoursewareExerciseStatusReq(m_strMsgNo);
}

// -- drawing rights ------------------------------------------------------------------------

bool PPTMediator::isCoursewareShown() const
{
    // Judged by the current id alone, not by the board status.
    return !m_strCurrentPptID.isEmpty();
}

void PPTMediator::connectSixSeatChat(CBaseToolBar *bar)
{
    // The cast gives null for a bar of another kind, so the caller can pass whatever bar it has
    // made.
    if (auto *six = qobject_cast<ToolBar_Six *>(bar))
        connect(six, &ToolBar_Six::sig_chatBtnClicked, this, [] { notify::send<notify::ChatViewShow>(); });
}

CBaseToolBar *PPTMediator::makeGrantedToolBar()
{
    // Just the two class types below get a bar; for others the result is null and m_pToolBar stays
    // as it was. Both callers here come with m_pToolBar empty, which keeps a second bar from
    // taking the place of the first.
    const GlobalEnum::ClassType type = DataSingleton::Instance()->getClassType();
    CBaseToolBar *bar = nullptr;
    if (type == GlobalEnum::ClassTypeOVN)
        bar = new ToolBar(GrantedRole, pptroom::classroomKind());
    else if (type == GlobalEnum::ClassTypeOVS)
        bar = new ToolBar_Six(GrantedRole, pptroom::classroomKind());
    if (!bar)
        return nullptr;
    m_pToolBar = bar;
    bar->setTopWidget(DataSingleton::Instance()->m_pTopWidget);
    connect(bar, &CBaseToolBar::sig_pptAreaCanClick, this, &PPTMediator::slot_mouseBtnClicked);
    connect(bar, &CBaseToolBar::sig_textBtnClicked, this, &PPTMediator::slot_textBtnClicked);
    connect(bar, &CBaseToolBar::sig_penBtnClicked, this, &PPTMediator::slot_penBtnClicked);
    connect(bar, &CBaseToolBar::sig_shapeBtnClicked, this, &PPTMediator::slot_shapeBtnClicked);
    connectSixSeatChat(bar);
    bar->showStuItems(true, isCoursewareShown());
    addModuleView(bar, ModuleId::DrawingToolBar);
    return bar;
}

// A grant records the user and brings the bar up, making it if need be, and ends there. A
// withdrawal goes on to the steps below, which run even when this user did not hold the right.
void PPTMediator::onGrantUserId(INotification *n)
{
    const grant_user_info *grant = notify::bodyOf<notify::GrantUserId>(n);
    if (!grant)
        return;
    DataSingleton *state = DataSingleton::Instance();
    const QString self = ownUserId();
    if (grant->granted) {
        state->setGrantUser(self);
        if (m_pToolBar) {
            m_pToolBar->show();
            m_pToolBar->showStuItems(true, isCoursewareShown());
        } else {
            makeGrantedToolBar();
        }
        return;
    }
    if (state->isGrantUser(self)) {
        // The right is taken away before the notification goes out, so a receiver that asks for it
        // finds it already gone.
        state->removeGrantUser();
        notify::send<notify::RevokePrivilege>();
    }
    // Only a student's bar changes here. In one class type the whole bar disappears, in the other
    // just the student items go and the bar itself remains.
    if (m_pToolBar && state->isStudent()) {
        if (state->getClassType() == GlobalEnum::ClassTypeOVN)
            m_pToolBar->hide();
        else if (state->getClassType() == GlobalEnum::ClassTypeOVS)
            m_pToolBar->showStuItems(false, isCoursewareShown());
    }
    // Whoever held it, what was drawn with goes: the instrument, and the laser point for everyone.
    setInstrument(0);
    if (ImageArea *surface = coursewareSurface())
        surface->restoreCursor();
    restorePageView();
    slot_sendLaserPen(QPoint(-1, -1));
}

// Passes the grant on to the service; the local right and the tool bar are not touched here.
void PPTMediator::onGrantUpDown(INotification *n)
{
    const grant_user_info *grant = notify::bodyOf<notify::GrantUpDown>(n);
    if (grant && m_pPptProxy)
        m_pPptProxy->setStudentGrant(*grant);
}

void PPTMediator::onReshowToolbar(INotification *)
{
    // A bar may not exist yet, or may have been hidden by onDeleteToolbar or by a withdrawn right.
    // Showing the widget is not enough in the second case, since its student items were switched
    // off too, hence the call after show.
    if (!m_pToolBar) {
        makeGrantedToolBar();
        return;
    }
    m_pToolBar->show();
    m_pToolBar->showStuItems(true, isCoursewareShown());
}

void PPTMediator::onDeleteToolbar(INotification *)
{
    // Despite the name the bar is not destroyed, so onReshowToolbar can bring the same one back
    // with its connections.
    if (!m_pToolBar)
        return;
    const GlobalEnum::ClassType type = DataSingleton::Instance()->getClassType();
    if (type == GlobalEnum::ClassTypeOVN) {
        m_pToolBar->hide();
        m_pToolBar->showStuItems(false, isCoursewareShown());
    } else if (type == GlobalEnum::ClassTypeOVS) {
        // The six-seat bar stays for its chat button.
        m_pToolBar->showStuItems(false, isCoursewareShown());
    }
}

// -- what only changes what is visible or enabled ------------------------------------------

void PPTMediator::onReceiveNewChat(INotification *)
{
    // The cast is null both without a bar and for the ordinary bar, so only a six-seat bar gets
    // the dot.
    if (auto *six = qobject_cast<ToolBar_Six *>(m_pToolBar.data()))
        six->showChatRedDot();
}

void PPTMediator::onStudentManagementButtonStatusChanged(INotification *n)
{
    const int *state = notify::bodyOf<notify::StudentManagementButtonStatusChanged>(n);
    if (state && m_pToolBar)
        m_pToolBar->setStuManagementState(*state);
}

void PPTMediator::onUserlistChange(INotification *n)
{
    const userlist_change *change = notify::bodyOf<notify::UserlistChange>(n);
    const DataSingleton *state = DataSingleton::Instance();
    // Counts only while the class is live and only for a user of the teacher type; other people
    // coming and going leave the tabs alone.
    if (!change || state->getLiveStatus() != GlobalEnum::LiveBegun || change->user_type != TeacherUserType
        || !m_pPptTabView)
        return;
    // Leaving switches the tabs for students only, whereas entering switches them for whoever runs
    // this. Other change types do nothing.
    if (change->change_type == UserLeft && state->isStudent())
        m_pPptTabView->setCurrentIndex(0, 1);
    else if (change->change_type == UserEntered)
        m_pPptTabView->setCurrentIndex(1, 0);
}

void PPTMediator::onBeiginOrEndLianmaiStatus(INotification *n)
{
    // The open class's video mediator sends false when co-streaming is refused or ends.
    const bool *active = notify::bodyOf<notify::BeiginOrEndLianmaiStatus>(n);
    // The value is turned round on purpose of the call: a body of false arrives as
    // setLianmaiState(true), and true arrives as false.
    if (active && m_pInteractiveWidget)
        m_pInteractiveWidget->setLianmaiState(!*active);
}

void PPTMediator::onEntriesSwitched(INotification *n)
{
    // One handler serves several notifications and tells them apart by name; the rules turn the
    // name into the switch to make. An unknown name changes nothing, and the co-streaming entry is
    // touched only when the rule includes it.
    const interactiverules::EntrySwitch entries = interactiverules::entrySwitchFor(n->getName());
    if (!entries.known || !m_pInteractiveWidget)
        return;
    m_pInteractiveWidget->setPhoneticEnabled(entries.enabled);
    m_pInteractiveWidget->setReadingQuestionEnabled(entries.enabled);
    if (entries.coStreaming)
        m_pInteractiveWidget->setLianmaiEnabled(entries.enabled);
}
