/*
 * Runs the life of a six-seat room: it receives the notifications, passes each to the partner, the
 * user records and the tiles, and builds and tears down the tile strip and the teacher's student
 * table. Entering prepares the partner and the views before joining; leaving empties the seats
 * while strip and partner still exist, then releases them and the proxy. Broadcasts update the
 * user's record as well as the tile, since a tile may be made later from the record. The tile map
 * is shared with the engine's video thread and guarded by m_viewsMutex.
 */
#include "videomediator1v6.h"

#include "agorartcengine.h"
#include "kxvideoframe.h"
#include "ovsixvideoview.h"
#include "studentmanagementview.h"
#include "videointerests.h"
#include "videolistcomponent.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <video/videonotifications.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <mirrow/mirrow.h>
#include <ppt/pptnotifications.h>
#include <wirelink/forbid_mic.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/rtcuserinfo.h>
#include <wirelink/rtcvideomute.h>

#include <QTimer>

#include <memory>

namespace {

// The first two are compared with user_type of the join information, the last two with the live
// status of DataSingleton.
constexpr int kTeacher = 3;
constexpr int kStudent = 1;
constexpr int kLiveBegun = 1;
constexpr int kLiveFinished = 4;

// Behind the base's five, in this order, all with priority 0 ("enter_liveroom" and
// "leave_liveroom" come first, with priority 10).
const char *const Interests[] = {
    "update_video_score",  "leave_room_broadcast", "live_status_changed",
    "forbid_rtc_mic_broadcast", "forbid_all_mic_broadcast", "join_rtc_room_res",
    "join_rtc_room_broadcast", "rtc_hands_up_broadcast", "stand_out_window_move",
    "change_rtc_room_window_list_broadcast", "forbid_rct_video", "open_setting",
    "stage_up_down", "student_management_open", "grant_privilege_broadcast",
    "revoke_grant_privilege_broadcast", "reenter_liveroom", "lost_connect_in_room",
    "change_device", "userlist_change", "open_media",
};

int ownUserType()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo->user_type;
}

} // namespace

// Each name listed here needs a branch in handleNotification or the base to have an effect. The
// metatype is registered because Qt can carry a KXVideoFrame through a queued connection only
// then.
VideoMediator1V6::VideoMediator1V6(const QString &mediatorName)
    : VideoMediatorTyped(mediatorName)
{
    appendNotification(notify::nameOf<notify::EnterLiveroom>(), 10);
    appendNotification(notify::nameOf<notify::LeaveLiveroom>(), 10);
    for (const char *name : Interests)
        appendNotification(QString::fromLatin1(name), 0);
    qRegisterMetaType<KXVideoFrame>("KXVideoFrame");
}

VideoMediator1V6::~VideoMediator1V6()
{
    // The partner (the base's) sends frames until it is released: it hears nothing more of us.
    if (partner())
        partner()->disconnect(this);
    // The tiles and the student table are children of the top widget, which may be gone already.
    QMutexLocker lock(&m_viewsMutex);
    // Only forgets the tiles, which the map does not delete.
    m_views.clear();
    delete m_pVideoList;
    // The QPointer is null once the top widget has deleted the table, and deleting null does
    // nothing. After "leave_liveroom" both views are null here as well.
    delete m_pStudentView.data();
}

bool VideoMediator1V6::ownIsTeacher() const
{
    return ownUserType() == kTeacher;
}

bool VideoMediator1V6::ownIsStudent() const
{
    return ownUserType() == kStudent;
}

// Null when the user has no tile, and also when the view is of another kind; callers test for it.
OVSixVideoView *VideoMediator1V6::tileOf(const QString &userId) const
{
    return qobject_cast<OVSixVideoView *>(viewByUserId(userId));
}

// Sends what the strip holds at this moment, so the seats must be changed first and the list
// published afterwards. Without a proxy or a strip nothing is sent.
void VideoMediator1V6::publishWindowList()
{
    if (proxy() && m_pVideoList)
        proxy()->changeRtcRoomWindowList(m_pVideoList->stripWindowList(), m_pVideoList->stageOutWindowList());
}

// The base handles its own interests first. In the chain below, bodyOf both tests for the
// notification and fetches its typed body, so a branch is entered only with a body it can read.
void VideoMediator1V6::handleNotification(INotification *notification)
{
    VideoMediatorTyped::handleNotification(notification);
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("VideoMediator1V6::handleNotification"), notification->getName()});
    if (notify::is<notify::EnterLiveroom>(notification)) {
        onEnterLiveroom();
    } else if (notify::is<notify::LeaveLiveroom>(notification)) {
        onLeaveLiveroom();
    } else if (const QString *userId = notify::bodyOf<notify::LeaveRoomBroadcast>(notification)) {
        procLeaveRoomBroadcast(*userId);
    } else if (notify::is<notify::LiveStatusChanged>(notification)) {
        onLiveStatusChanged();
    } else if (const forbid_mic *ban = notify::bodyOf<notify::ForbidRtcMicBroadcast>(notification)) {
        // The ban goes to the partner, the user's record and the tile. A user without a tile still
        // has the ban noted, and addStageUser shows the state from the record when he is seated
        // later.
        if (partner())
            partner()->muteLocalAudio(ban->is_forbid, ban->channel_user_id, ban->user_id);
        setUserMicDisabled(ban->user_id, ban->is_forbid);
        if (OVSixVideoView *tile = tileOf(ban->user_id))
            tile->setMicMuted(ban->is_forbid);
    } else if (const RtcRoomUserInfos *answer = notify::bodyOf<notify::JoinRtcRoomRes>(notification)) {
        procJoinRtcRoomRes(*answer);
    } else if (const RtcUserInfo *user = notify::bodyOf<notify::JoinRtcRoomBroadcast>(notification)) {
        procJoinRtcRoomBroadcast(*user);
    } else if (const RtcHandsUp *hand = notify::bodyOf<notify::RtcHandsUpBroadcast>(notification)) {
        procHandsUp(*hand);
    } else if (const RtcRoomStageOutWindowInfo *moved = notify::bodyOf<notify::StandOutWindowMove>(notification)) {
        if (m_pVideoList)
            m_pVideoList->moveStandOutWindow(*moved);
    } else if (const RtcRoomWindowListChangeInfo *lists = notify::bodyOf<notify::ChangeRtcRoomWindowListBroadcast>(notification)) {
        procChangeWindowList(*lists);
    } else if (const RtcVideoMute *ban = notify::bodyOf<notify::ForbidRctVideo>(notification)) {
        if (OVSixVideoView *tile = tileOf(ban->user_id))
            tile->setVideoMuted(ban->is_forbid);
        setUserVideoDisabled(ban->user_id, ban->is_forbid);
        // A teacher's camera follows its own button; a student's client obeys the ban.
        if (ownIsStudent() && partner())
            partner()->muteLocalVideo(ban->user_id, ban->channel_user_id, ban->is_forbid);
    } else if (notify::is<notify::StudentManagementOpen>(notification)) {
        if (ownIsTeacher() && m_pStudentView) {
            m_pStudentView->show(true);
            m_pStudentView->raise();
        }
    } else if (const Context *granted = notify::bodyOf<notify::CoursewareGrantBroadcast>(notification)) {
        onGrantBroadcast(granted->msg, true);
    } else if (const Context *revoked = notify::bodyOf<notify::RevokeGrantPrivilegeBroadcast>(notification)) {
        onGrantBroadcast(revoked->msg, false);
    } else if (notify::is<notify::ReenterLiveroom>(notification)) {
        onReenterLiveroom();
    } else if (notify::is<notify::LostConnectInRoom>(notification)) {
        // The connection is lost but the room is not left: strip, table, partner and proxy stay
        // for the coming re-entry.
        clearRoom();
    } else if (const DeviceChoice *device = notify::bodyOf<notify::ChangeDevice>(notification)) {
        if (partner())
            partner()->setDevice(device->type, device->id);
    } else if (notify::is<notify::OpenMedia>(notification)) {
        if (partner())
            partner()->openMedia(true);
    } else if (notify::is<notify::FinishGetStudentsRankScores>(notification)) {
        if (m_pVideoList)
            m_pVideoList->updateTileScores();
    }
    // The class-wide microphone ban, the settings, the chat's stage word and the user list change
    // nothing here: the per-user forbids and the window lists carry what the tiles show.
}

// init comes before join, and the views before join too, because the seats of the join answer are
// put into the strip. The null checks keep a second "enter_liveroom" from making a second strip or
// table.
void VideoMediator1V6::onEnterLiveroom()
{
    if (partner())
        partner()->init();
    if (!m_pVideoList)
        createVideoListComponent();
    if (ownIsTeacher() && !m_pStudentView)
        createStudentView();
    if (partner())
        partner()->join();
}

void VideoMediator1V6::onLeaveLiveroom()
{
    // First of all, because it reads the seats from the strip and tells the partner to become
    // audience; both are gone further down.
    setAllUserStageDown();
    if (m_pStudentView) {
        m_pStudentView->disconnect();
        m_pStudentView->deleteLater();
        m_pStudentView = nullptr;
    }
    if (m_pVideoList) {
        m_pVideoList->clearLists();
        ModuleViewInfo module = videoListModule();
        // Sent while m_pVideoList is still set, as the module information carries that pointer.
        // The module itself is a local, so a receiver must not keep its address.
        notify::send<notify::RemoveModuleView>(&module);
        m_pVideoList->disconnect();
        // Deletion waits for the event loop, so a handler of the strip that is still running can
        // finish; disconnect() above stops its signals at once.
        m_pVideoList->deleteLater();
        m_pVideoList = nullptr;
    }
    if (partner())
        partner()->release();
    m_joinedRtcRoom = false;
    deleteProxy();
}

// The tiles learn the status first. A begun class seats people only on a teacher's client, as
// teacherTakeStage returns for others. A finished class ends every grant on each client, but only
// the teacher empties the seats and publishes that.
void VideoMediator1V6::onLiveStatusChanged()
{
    const int status = DataSingleton::Instance()->getLiveStatus();
    for (BaseVideoView *view : qAsConst(m_views)) {
        if (auto *tile = qobject_cast<OVSixVideoView *>(view))
            tile->setLiveStatus(status);
    }
    if (status == kLiveBegun) {
        teacherTakeStage();
    } else if (status == kLiveFinished) {
        for (stage_user_info *user : users()) {
            user->is_authorized = false;
            if (m_pStudentView)
                m_pStudentView->setAuthorized(user->user_id, false);
        }
        if (ownIsTeacher()) {
            // Empties the seats before the list is read, so what is published no longer holds the
            // users taken down.
            setAllUserStageDown();
            publishWindowList();
        }
        if (m_pStudentView)
            m_pStudentView->hide();
    }
}

// Three cases: the partner is still in the channel, and the RTC room is joined at once with its
// uid; the partner accepts a rejoin; or it refuses and an Agora engine exists, and the join waits
// for the engine's rejoinChannelSuccess. The log reads "joinPartner" for both of the latter.
void VideoMediator1V6::onReenterLiveroom()
{
    if (!partner())
        return;
    QString how;
    if (partner()->isInChannel()) {
        if (proxy())
            proxy()->joinRtcRoom(partner()->uid());
        how = QStringLiteral("joinRtcRoom");
    } else {
        how = QStringLiteral("joinPartner");
        auto *agora = qobject_cast<VideoPartnerAgora *>(partner());
        if (!partner()->rejoin() && agora && agora->engine()) {
            // The engine is still coming back by itself (which the partner keeps to itself, and
            // which refuses a new join): the RTC room is joined again once it is back.
            auto once = std::make_shared<QMetaObject::Connection>();
            *once = connect(agora->engine(), &AgoraRtcEngine::rejoinChannelSuccess, this, [this, once](QString, uint uid, int) {
                // The connection's handle exists only after connect() has returned, so the lambda
                // reaches it through the shared pointer. Cutting it here makes this a single shot;
                // otherwise each later recovery of the engine would join the RTC room again.
                disconnect(*once);
                if (proxy())
                    proxy()->joinRtcRoom(uid);
            });
        }
    }
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("result")},
                                   {QStringLiteral("VideoMediator1V6::onReenterLiveroom"), QStringLiteral("reEnter ") + how},
                                   QStringLiteral("FLAG"));
}

// Record and tile are updated independently: a user off stage has no tile, but his grant is kept
// in the record and shown by addStageUser once he is seated.
void VideoMediator1V6::onGrantBroadcast(const QString &userId, bool granted)
{
    if (stage_user_info *user = userById(userId))
        user->is_authorized = granted;
    if (OVSixVideoView *tile = tileOf(userId)) {
        tile->setEmpowerMarkVisible(granted);
        if (!granted && ownIsTeacher())
            tile->updateEmpowerIcon(false);
    }
}

void VideoMediator1V6::clearRoom()
{
    // The seats go before clearUsers, because removeStageUser finds the tile through the user's
    // record; with the records gone the tiles would stay.
    if (m_pVideoList) {
        for (const RtcRoomWindowInfo &window : m_pVideoList->allWindowList())
            removeStageUser(window.user_id);
    }
    m_joinedRtcRoom = false;
    clearUsers();
    if (m_pStudentView)
        m_pStudentView->reset();
}

// Used for adding and for removing, so both name the same module. Call it only while m_pVideoList
// is set.
ModuleViewInfo VideoMediator1V6::videoListModule() const
{
    return ModuleViewInfo(m_pVideoList, ModuleId::VideoStrip, true);
}

// The signals are connected before the strip is announced to the rest of the program, so no drag
// of it goes unheard.
void VideoMediator1V6::createVideoListComponent()
{
    m_pVideoList = new VideoListComponent;
    connect(m_pVideoList, &VideoListComponent::outStage, this, &VideoMediator1V6::onOutStage);
    connect(m_pVideoList, &VideoListComponent::intoStage, this, &VideoMediator1V6::onIntoStage);
    connect(m_pVideoList, &VideoListComponent::rearrange, this, &VideoMediator1V6::onRearrange);
    connect(m_pVideoList, &VideoListComponent::outStageWindowMove, this, &VideoMediator1V6::onOutStageWindowMove);
    ModuleViewInfo module = videoListModule();
    notify::send<notify::AddModuleView>(&module);
}

void VideoMediator1V6::createStudentView()
{
    QWidget *top = DataSingleton::Instance()->m_pTopWidget;
    m_pStudentView = new StudentManagementView(top);
    // Without a top widget the table has no parent and gets no limits for its moves.
    if (top)
        m_pStudentView->setRectOfCanMove(top->geometry());
    connect(m_pStudentView, &StudentManagementView::sigStageUp, this, &VideoMediator1V6::onUserStageUp);
    connect(m_pStudentView, &StudentManagementView::sigAutoStageUp, this, &VideoMediator1V6::autoStageUp);
    connect(m_pStudentView, &StudentManagementView::sigStageDodwn, this, &VideoMediator1V6::stageDownUser);
    // The teacher's tile changes at once and does not wait for the broadcast of the ban, which
    // sets the same tile again when it arrives.
    connect(m_pStudentView, &StudentManagementView::sigMicMute, this, [this](QString userId, bool mute) {
        sendForbidMic(userId, mute);
        if (OVSixVideoView *tile = tileOf(userId))
            tile->setMicMuted(mute);
    });
    connect(m_pStudentView, &StudentManagementView::sigVideoMute, this, [this](QString userId, bool mute) {
        sendForbidVideo(userId, mute);
        if (OVSixVideoView *tile = tileOf(userId))
            tile->setVideoMuted(mute);
    });
    connect(m_pStudentView, &StudentManagementView::sigAuthorize, this, &VideoMediator1V6::grantUser);
    connect(m_pStudentView, &StudentManagementView::sigReward, this, &VideoMediator1V6::rewardUser);
}
