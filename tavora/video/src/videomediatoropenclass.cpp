// The open class's video mediator: its interests, the room's life and the teacher's windows.
#include "videomediatoropenclass.h"

#include "openclassrules.h"
#include "openclassvideoview.h"
#include "openclassvideoviewstudent.h"
#include "secondcameraswitcher.h"
#include "secondcameraview.h"
#include "teamicprogress.h"
#include "videointerests.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <video/videonotifications.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <common/commonnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <mirrow/mirrow.h>
#include <ppt/pptnotifications.h>
#include <pusherlink/devicesetting.h>
#include <pusherlink/pusherhelper.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/publicclassuserstageupinfo.h>
#include <wirelink/querymediastatusinfo.h>

namespace {

// Runs the open class's video side by notification: one table maps names to handlers, and the
// constructor subscribes from the same table that handleNotification searches. Entering the room
// builds the teacher's windows and the second camera switcher; leaving takes them down, calls
// doEndLianmai and gives up the proxy. Server requests made through withProxy are skipped once the
// proxy is gone. Windows are announced under a module id, and on removal they are withdrawn before
// being hidden and deleted at a later turn of the event loop. Handlers therefore check their
// pointers for null.
constexpr int kTeacherSize[] = {320, 240};
constexpr int kSecondCameraWidth = 1280;
constexpr int kSecondCameraHeight = 720;

// A dropped view: it hears nothing more, goes at the next turn of the event loop.
void dropLater(QObject *object)
{
    // Null is accepted, so callers can pass a member unchecked. The object lives on until the
    // event loop runs, so the caller has to clear its own pointer.
    if (!object)
        return;
    // Cuts the signals this object sends, so none of them reaches a handler between now and the
    // deletion.
    object->disconnect();
    object->deleteLater();
}

// The ModuleViewInfo lives on the stack and ends with this call, so a receiver must not keep its
// address. The view may be null on removal, where the module id tells what to forget.
void sendModuleView(kxmoduleview::IModuleView *view, int moduleId, bool add, bool relayoutNeeded = true)
{
    ModuleViewInfo module(view, moduleId, relayoutNeeded);
    if (add)
        notify::send<notify::AddModuleView>(&module);
    else
        notify::send<notify::RemoveModuleView>(&module);
}

} // namespace

// Adding a row both subscribes to a name and routes it. The table is built once, at the first
// call, and shared by all instances.
const QVector<VideoMediatorOpenClass::Interest> &VideoMediatorOpenClass::interests()
{
    using namespace notify;
    static const QVector<Interest> table{
        {EnterLiveroom::name, &VideoMediatorOpenClass::onEnterLiveroom},
        {ChangeVideoBeautyValue::name, &VideoMediatorOpenClass::onChangeVideoBeautyValue},
        {ChangeDeviceInOpen::name, &VideoMediatorOpenClass::onChangeDeviceInOpen},
        {DoScreenshot::name, &VideoMediatorOpenClass::onDoScreenshot},
        {EndScreenshot::name, &VideoMediatorOpenClass::onEndScreenshot},
        {EnbaleBeauty::name, &VideoMediatorOpenClass::onEnableBeauty},
        {LianMaiBtnClicked::name, &VideoMediatorOpenClass::onLianMaiBtnClicked},
        {PublicClassPickHandsUpUserToStage::name, &VideoMediatorOpenClass::onPickHandsUpUserToStage},
        {LianMaiQueryHandsUpUserListReq::name, &VideoMediatorOpenClass::onQueryHandsUpUserListReq},
        {PublicClassLetStudentStageDownBtnClicked::name, &VideoMediatorOpenClass::onLetStudentStageDown},
        {LeaveLiveroom::name, &VideoMediatorOpenClass::onLeaveLiveroom},
        {LiveStatusChanged::name, &VideoMediatorOpenClass::onLiveStatusChanged},
        {PublicClassPickHandsUpUserToStageRes::name, &VideoMediatorOpenClass::onNothing},
        {PublicClassStartStageUpRes::name, &VideoMediatorOpenClass::onStartStageUpRes},
        {PublicClassUserStageUpBroadcast::name, &VideoMediatorOpenClass::onUserStageUpBroadcast},
        {StageUserOffLine::name, &VideoMediatorOpenClass::onStageUserOffLine},
        {LianMaiQueryHandsUpUserListRes::name, &VideoMediatorOpenClass::onQueryHandsUpUserListRes},
        {PublicClassStopLianmaiTask::name, &VideoMediatorOpenClass::onStopLianmaiTask},
        {GetMediaDeviceStatus::name, &VideoMediatorOpenClass::onGetMediaDeviceStatus},
    };
    return table;
}

// Subscribes to every name in the table and wires the three timers to their handlers; none of them
// is started here.
VideoMediatorOpenClass::VideoMediatorOpenClass()
    : QObject(nullptr)
    , Mediator(QStringLiteral("VideoMediatorOpenClass"))
    , m_pProxy(new VideoProxy)
    , m_pListTimer(new QTimer(this))
{
    for (const Interest &interest : interests())
        appendNotification(QString::fromLatin1(interest.name), 0);
    connect(m_pListTimer, &QTimer::timeout, this, &VideoMediatorOpenClass::onQueryUserListTimerOut);
    connect(&m_checkTimer, &QTimer::timeout, this, &VideoMediatorOpenClass::onCheckLianmaiStudentStatus);
    connect(&m_endTimer, &QTimer::timeout, this, &VideoMediatorOpenClass::onTimerOutEndLianmai);
}

VideoMediatorOpenClass::~VideoMediatorOpenClass()
{
    dropPartner();
    // After onLeaveLiveroom the pointer is null and this does nothing, so the proxy is not deleted
    // twice.
    delete m_pProxy;
    // Still here without a "leave_liveroom" (the program ends in class): the windows without a
    // parent are ours; the second camera's belong to the top widget.
    OpenClassVideoViewStudent *student = m_pStudentView;
    // The member is cleared through the setter first, and the view is then dropped through the
    // local copy.
    setStudentView(nullptr);
    dropLater(student);
    dropLater(m_pTeacherView);
    dropLater(m_pMicProgress);
}

// Logs the name, then runs the first table row that matches it. A name without a row is logged and
// otherwise ignored.
void VideoMediatorOpenClass::handleNotification(INotification *notification)
{
    if (!notification)
        return;
    const QString name = notification->getName();
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("VideoMediatorOpenClass::handleNotification"), name});
    for (const Interest &interest : interests()) {
        if (name == QLatin1String(interest.name)) {
            (this->*interest.handler)(notification);
            return;
        }
    }
}

// An empty source falls back to the desktop's screens, so m_screens can be called without a check
// after this.
void VideoMediatorOpenClass::setScreenSource(ScreenSource source)
{
    m_screens = source ? std::move(source) : ScreenSource(&ScreenList::desktop);
}

QString VideoMediatorOpenClass::stageId() const
{
    return m_pProxy ? m_pProxy->stageId() : QString();
}

// Takes the id from the join info, which must already be set, since the pointer is not checked.
// toUInt gives 0 for text that is not a number.
uint VideoMediatorOpenClass::teacherUid()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo->user_id.toUInt();
}

// The request runs before this returns, so callers may capture locals by reference. Without a
// proxy it is dropped silently, and the caller is not told.
void VideoMediatorOpenClass::withProxy(const std::function<void(VideoProxy *)> &request) const
{
    if (m_pProxy)
        request(m_pProxy);
}

void VideoMediatorOpenClass::letUserStageDown(const QString &userId)
{
    const QString stage = stageId();
    withProxy([&](VideoProxy *proxy) { proxy->publicClassLetUserStageDown(stage, userId); });
}

// An empty id means that no student view is open.
QString VideoMediatorOpenClass::currentStudentId() const
{
    return m_pStudentView ? m_pStudentView->userId() : QString();
}

// Passes the rules both the student now shown and m_stagedUsers, so the list is marked from the
// mediator's present state.
void VideoMediatorOpenClass::markHandsUpList(PublicClassQueryHandsUpUserList &record) const
{
    openclassrules::markHandsUpList(record, currentStudentId(), m_stagedUsers);
}

// -- the room --------------------------------------------------------------------------------

void VideoMediatorOpenClass::onEnterLiveroom(INotification *)
{
    // A teacher in green-screen mode leaves here with neither teacher windows nor switcher. Any
    // other teacher gets both, and a user who is not the teacher gets the switcher alone.
    DataSingleton *data = DataSingleton::Instance();
    if (data->isTeacher()) {
        // The green-screen class shows the teacher through its own windows.
        if (data->getClassRecordingMode() == GlobalEnum::RecordingGreenScreen)
            return;
        createTeacherViews();
    }
    m_pSecondCameraSwitcher = new SecondCameraSwitcher(data->m_pTopWidget);
    connect(m_pSecondCameraSwitcher, &SecondCameraSwitcher::openSecondCamera, this,
            &VideoMediatorOpenClass::on_openSecondCamera);
    sendModuleView(m_pSecondCameraSwitcher, ModuleId::SecondCameraSwitcher, true);
}

// The order matters: each window is withdrawn while its pointer is still valid, then hidden,
// dropped and cleared. The proxy goes last because doEndLianmai still needs it.
void VideoMediatorOpenClass::onLeaveLiveroom(INotification *)
{
    // Sent also without a switch: the main window forgets whatever it holds under the id.
    sendModuleView(m_pSecondCameraSwitcher, ModuleId::SecondCameraSwitcher, false);
    if (m_pSecondCameraSwitcher) {
        m_pSecondCameraSwitcher->hide();
        dropLater(m_pSecondCameraSwitcher);
        m_pSecondCameraSwitcher = nullptr;
    }
    if (m_pSecondCameraView) {
        sendModuleView(m_pSecondCameraView, ModuleId::SecondCameraView, false);
        m_pSecondCameraView->hide();
        dropLater(m_pSecondCameraView);
        m_pSecondCameraView = nullptr;
    }
    removeTeacherViews();
    // The stop goes now: the proxy is gone before a deferred one could be sent.
    doEndLianmai(currentStudentId(), true);
    // From here on stageId returns an empty string and withProxy skips its requests, so a late
    // timer or signal cannot reach the old proxy through them.
    dropLater(m_pProxy);
    m_pProxy = nullptr;
}

// Only the finished state ends the session; other status changes pass without effect. Unlike on
// leaving, the stop need not go out at once, as the proxy stays.
void VideoMediatorOpenClass::onLiveStatusChanged(INotification *)
{
    if (DataSingleton::Instance()->getLiveStatus() == GlobalEnum::LiveFinished)
        doEndLianmai(currentStudentId());
}

// Keeps its notification subscribed and matched in the table, with nothing to do when it arrives.
void VideoMediatorOpenClass::onNothing(INotification *)
{
}

// Connects the window's signals before asking for the microphone and camera state, so that the
// switches set by the answer already reach the handlers. The answer comes back through
// onGetMediaDeviceStatus.
void VideoMediatorOpenClass::createTeacherViews()
{
    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    m_pTeacherView = new OpenClassVideoView(QSize(kTeacherSize[0], kTeacherSize[1]), room->nickname, nullptr, true);
    // This signal carries both switches to the server; the microphone's local effect comes through
    // sigMuteTeaMic and onTeacherMicMuted.
    connect(m_pTeacherView, &OpenClassVideoView::sigMuteTeaMicCamera, this, [this](bool micMute, bool cameraMute) {
        withProxy([&](VideoProxy *proxy) { proxy->openClassSetMicCameraStatus(micMute, cameraMute); });
    });
    connect(m_pTeacherView, &OpenClassVideoView::sigMuteTeaMic, this, &VideoMediatorOpenClass::onTeacherMicMuted);
    m_pTeacherView->showOnTop();
    m_pTeacherView->move(0, 0);
    sendModuleView(m_pTeacherView, ModuleId::TeacherCamera, true);
    // An existing level meter is kept and not announced a second time.
    if (!m_pMicProgress) {
        m_pMicProgress = new TeaMicProgress(nullptr);
        sendModuleView(m_pMicProgress, ModuleId::TeacherMicLevel, true);
    }
    // The answer sets the window's switches, and with the microphone's the pusher's.
    withProxy([](VideoProxy *proxy) { proxy->openClassGetMicCameraStatus(); });
}

// Applies the mute to the pusher, to the partner if there is one, and to the level meter. The
// server is told separately, by the sigMuteTeaMicCamera handler.
void VideoMediatorOpenClass::onTeacherMicMuted(bool mute)
{
    PusherHelper::getInstance()->notifyPusherMuteMicrophone(mute);
    if (m_pPartner)
        m_pPartner->muteLocalAudio(mute, teacherUid(), QString());
    if (m_pMicProgress)
        m_pMicProgress->setMeterFlag(mute);
}

// Can be called when nothing was created, as for a student, and can be repeated, since each
// pointer is tested and then cleared.
void VideoMediatorOpenClass::removeTeacherViews()
{
    if (m_pTeacherView) {
        sendModuleView(m_pTeacherView, ModuleId::TeacherCamera, false);
        m_pTeacherView->hide();
        dropLater(m_pTeacherView);
        m_pTeacherView = nullptr;
    }
    if (m_pMicProgress) {
        sendModuleView(m_pMicProgress, ModuleId::TeacherMicLevel, false);
        m_pMicProgress->hide();
        dropLater(m_pMicProgress);
        m_pMicProgress = nullptr;
    }
}

// An answer that arrives after the teacher's window is gone, or where there never was one, is
// ignored.
void VideoMediatorOpenClass::onGetMediaDeviceStatus(INotification *notification)
{
    const QueryMediaStatusInfo *status = notify::bodyOf<notify::GetMediaDeviceStatus>(notification);
    if (!status || !m_pTeacherView)
        return;
    m_pTeacherView->setTeacherMicMuted(status->is_mic_disabled);
    m_pTeacherView->setTeacherCameraMuted(status->is_camera_disabled);
}

// -- the teacher's camera and the second camera -----------------------------------------------

void VideoMediatorOpenClass::onChangeVideoBeautyValue(INotification *notification)
{
    const BeautyLevelChange *change = notify::bodyOf<notify::ChangeVideoBeautyValue>(notification);
    if (change && m_pTeacherView)
        m_pTeacherView->setBeautyValue(change->type, change->value);
}

// Reads the switch from DeviceSetting, not from the notification, so the setting has to be stored
// before the notification is sent.
void VideoMediatorOpenClass::onEnableBeauty(INotification *)
{
    if (m_pTeacherView)
        m_pTeacherView->setBeautyEnabled(DeviceSetting::instance()->isBeautyEnabled());
}

// Reacts to camera choices only. If the teacher uses camera A and the second view camera B,
// choosing B for the teacher closes the second view's camera, gives B to the teacher and then lets
// the second view choose again. Without the first step B would still be in use when the teacher's
// window asks for it.
void VideoMediatorOpenClass::onChangeDeviceInOpen(INotification *notification)
{
    const DeviceChoiceInOpen *device = notify::bodyOf<notify::ChangeDeviceInOpen>(notification);
    if (!device || device->type != DeviceSetting::Camera || !m_pTeacherView)
        return;
    // The second camera lets go of its device first and then takes one the teacher does not use.
    if (m_pSecondCameraView)
        m_pSecondCameraView->closeCameraView();
    m_pTeacherView->setCameraDevice(device->id);
    if (m_pSecondCameraView)
        m_pSecondCameraView->createCameraView();
}

// Opening announces the new view under the top widget; closing sends the removal even when there
// is no view, just as onLeaveLiveroom does for the switcher.
void VideoMediatorOpenClass::on_openSecondCamera(bool open)
{
    if (open) {
        m_pSecondCameraView = new SecondCameraView(DataSingleton::Instance()->m_pTopWidget);
        sendModuleView(m_pSecondCameraView, ModuleId::SecondCameraView, true);
        const int mode = DataSingleton::Instance()->getClassRecordingMode();
        // Only the window and full recording modes open the camera here, at 1280 by 720. In other
        // modes the view is added without this call.
        if (mode == GlobalEnum::RecordingWindow || mode == GlobalEnum::RecordingFull)
            m_pSecondCameraView->openCamera(kSecondCameraWidth, kSecondCameraHeight);
        return;
    }
    sendModuleView(m_pSecondCameraView, ModuleId::SecondCameraView, false);
    if (m_pSecondCameraView) {
        m_pSecondCameraView->hide();
        dropLater(m_pSecondCameraView);
        m_pSecondCameraView = nullptr;
    }
}

// -- screenshots -----------------------------------------------------------------------------

void VideoMediatorOpenClass::onDoScreenshot(INotification *notification)
{
    const bool *hide = notify::bodyOf<notify::DoScreenshot>(notification);
    if (hide && *hide)
        hideWindowsForScreenshot(true);
}

// Shows the windows again whether or not the matching start had hidden them.
void VideoMediatorOpenClass::onEndScreenshot(INotification *)
{
    hideWindowsForScreenshot(false);
}

// Covers the teacher's and the student's windows only; the second camera view and the level meter
// stay as they are.
void VideoMediatorOpenClass::hideWindowsForScreenshot(bool hide)
{
    if (m_pTeacherView)
        m_pTeacherView->setVisible(!hide);
    // Only the GUI thread changes the pointer: reading it here needs no lock.
    if (m_pStudentView)
        m_pStudentView->setVisible(!hide);
}
