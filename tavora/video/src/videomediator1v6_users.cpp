// The six-seat mediator's users: the join answer's records, users joining, the microphone and
// camera forbids, the grant, rewards, hands up and the partner's signals.
#include "videomediator1v6.h"

#include "avideowidget.h"
#include "kxvideoframe.h"
#include "ovsixvideoview.h"
#include "studentmanagementview.h"
#include "videolistcomponent.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <video/videonotifications.h>

#include <chat/chatnotifications.h>

#include <app/notify.h>
#include <chat/reward_individual_to_who.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcuserinfo.h>

#include <QTimer>

namespace {

// Turns room answers, join broadcasts and tile signals into changes of the user records, and
// passes those changes to the server proxy, the video partner, the student list and the tiles. The
// join answer has to come first: it fills the records and raises m_joinedRtcRoom, without which
// join broadcasts are dropped. Later requests look the user up by id, and nothing is sent to the
// server for an unknown one. The student list is handed copies, so it has to be told of changes
// separately. Partner signals are connected directly and run in the emitting thread, so frame
// delivery takes m_viewsMutex.
constexpr int kTeacherType = 3;
constexpr int kLiveBegun = 1;
constexpr int kHandsUpMs = 2000;
constexpr int kMaxWindows = 7;
constexpr int kVolumeMaximum = 300;

} // namespace

QList<RtcUserInfo> VideoMediator1V6::userInfos() const
{
    QList<RtcUserInfo> infos;
    for (const stage_user_info *user : users())
        infos.append(*user);
    return infos;
}

// Builds the records by matching each user_list entry, by user_id, with the window list and the
// four id lists. A user 7 found in window w2 and in mic_disabled_list, for example, gets window_id
// w2 and is_mic_disabled true. The student list and the seats come after the loop, when the
// records are complete.
void VideoMediator1V6::procJoinRtcRoomRes(const RtcRoomUserInfos &answer)
{
    m_joinedRtcRoom = true;
    notify::send<notify::JoinRtcRoomSuccess>();
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("isMicmuteall"), QStringLiteral("users")},
                                   {QStringLiteral("VideoMediator1V6::procJoinRtcRoomRes"), answer.is_mic_disabled_all,
                                    answer.mic_disabled_list.join(QLatin1Char(','))},
                                   QStringLiteral("FLAG"));
    for (const RtcUserInfo &element : answer.user_list) {
        auto *record = new stage_user_info(element);
        // Cleared first, so a user without a window keeps an empty window_id, which
        // procJoinRtcRoomBroadcast reads as no seat to return to.
        record->window_id.clear();
        for (const RtcRoomWindowInfo &window : answer.window_list) {
            if (window.user_id == element.user_id) {
                record->window_id = window.window_id;
                break;
            }
        }
        // These four flags come from the answer's lists and overwrite what was copied from the
        // element; only the authorization is taken from the element itself.
        record->is_mic_disabled = answer.mic_disabled_list.contains(element.user_id);
        record->is_hands_up = answer.hands_up_list.contains(element.user_id);
        record->is_video_disabled = answer.video_disabled_list.contains(element.user_id);
        record->is_offline = answer.offline_user_list.contains(element.user_id);
        record->is_authorized = element.is_authorized;
        if (element.is_authorized)
            DataSingleton::Instance()->setGrantUser(element.user_id);
        if (record->is_offline) {
            // The record has not been appended yet, so this path still owns it and has to free it.
            delete record;
            continue;
        }
        // A repeated answer (after a reconnect) replaces the user's record.
        removeUser(element.user_id);
        appendUser(record);
    }
    if (m_pStudentView) {
        m_pStudentView->setStudentList(userInfos());
        m_pStudentView->setMicColumnEnabled(true);
    }
    procJoinSeats(answer);
}

// Handles one user's arrival. A known record is updated in place, which keeps its window_id; an
// unknown user gets a new record and a row in the student list. The microphone state is sent last,
// because sendForbidMic needs the record to exist.
void VideoMediator1V6::procJoinRtcRoomBroadcast(const RtcUserInfo &user)
{
    if (!m_joinedRtcRoom)
        return;
    // Means "needs a seat" rather than "never seen": it stays true for a known user whose
    // window_id is empty.
    bool isNew = true;
    if (stage_user_info *record = userById(user.user_id)) {
        record->channel_user_id = user.channel_user_id;
        record->nickname = user.nickname;
        record->user_id = user.user_id;
        record->user_type = user.user_type;
        record->is_mic_disabled = user.is_mic_disabled;
        record->is_video_disabled = user.is_video_disabled;
        record->is_hands_up = user.is_hands_up;
        record->device_type = user.device_type;
        record->is_offline = false;
        record->is_authorized = false;
        if (!record->window_id.isEmpty()) {
            // Back in the seat it kept: its tile takes the new channel at once.
            addStageUser(record, false);
            isNew = false;
        }
    } else {
        auto *added = new stage_user_info(user);
        added->window_id.clear();
        added->is_offline = false;
        appendUser(added);
        if (m_pStudentView)
            m_pStudentView->addStudent(*added);
    }
    // With 6 windows listed the user is still staged, with 7 no longer. The null test of
    // m_pVideoList has to stay ahead of the size test.
    if (DataSingleton::Instance()->getLiveStatus() == kLiveBegun && m_pVideoList && ownIsTeacher() && isNew
        && m_pVideoList->allWindowList().size() < kMaxWindows)
        stageUpUser(user.user_id);
    // A mute of all also catches late arrivals: a user joining with an open microphone while
    // m_teacherMutedAll is true gets forbid true. With both flags false the call still goes out,
    // with forbid false.
    if (ownIsTeacher())
        forbidUserMic(user.user_id, user.is_mic_disabled || m_teacherMutedAll);
}

// Changes the record, then tells the server and the partner, either of which may be absent. The
// student list and the tile are left to forbidUserMic.
void VideoMediator1V6::sendForbidMic(const QString &userId, bool forbid)
{
    stage_user_info *record = userById(userId);
    if (!record)
        return;
    record->is_mic_disabled = forbid;
    if (proxy())
        proxy()->forbidMic(record->user_id, record->nickname, record->channel_user_id, forbid);
    if (partner())
        partner()->muteLocalAudio(forbid, record->channel_user_id, record->user_id);
}

void VideoMediator1V6::forbidUserMic(QString user_id, bool forbid)
{
    sendForbidMic(user_id, forbid);
    if (m_pStudentView)
        m_pStudentView->setMicState(user_id, forbid);
    if (OVSixVideoView *tile = tileOf(user_id))
        tile->setMicMuted(forbid);
}

// Camera counterpart of sendForbidMic. The student list is updated by the videoMute handler in
// connectTile, so a new caller has to do that itself.
void VideoMediator1V6::sendForbidVideo(const QString &userId, bool forbid)
{
    stage_user_info *record = userById(userId);
    if (!record)
        return;
    record->is_video_disabled = forbid;
    if (proxy())
        proxy()->videoMute(record->user_id, record->nickname, record->channel_user_id, forbid);
    // The arguments run user, channel, forbid, the reverse of muteLocalAudio's order.
    if (partner())
        partner()->muteLocalVideo(record->user_id, record->channel_user_id, forbid);
}

// Announces the loss of a grant and clears its marks on the tile and in the student list.
// DataSingleton is not touched here; grantUser updates the holder there after this call. The
// nickname is empty when grantUser replaces an earlier holder.
void VideoMediator1V6::withdrawGrant(const QString &userId, const QString &nickname)
{
    grant_user_info down;
    down.user_id = userId;
    down.nickname = nickname;
    down.type = 1;
    down.granted = false;
    // The body points to a local object that ends with this method, so a receiver has to copy
    // whatever it wants to keep.
    notify::send<notify::GrantUpDown>(&down);
    if (OVSixVideoView *tile = tileOf(userId)) {
        tile->setEmpowerMarkVisible(false);
        tile->updateEmpowerIcon(false);
    }
    if (m_pStudentView)
        m_pStudentView->setAuthorized(userId, false);
}

// DataSingleton remembers a single holder. Granting B while A holds the grant sends A's
// withdrawal, then B's grant, and then stores B. Granting the present holder again sends a
// withdrawal followed by a grant.
void VideoMediator1V6::grantUser(const QString &userId, bool granted)
{
    stage_user_info *record = userById(userId);
    if (!record)
        return;
    record->is_authorized = granted;
    DataSingleton *state = DataSingleton::Instance();
    if (!granted) {
        withdrawGrant(userId, record->nickname);
        state->removeGrantUser();
        return;
    }
    // The old holder has to be read here, before setGrantUser below overwrites it.
    if (state->hasGrantUser())
        withdrawGrant(state->getGrantUser(), QString());
    grant_user_info up;
    up.user_id = userId;
    up.nickname = record->nickname;
    up.type = 1;
    up.granted = true;
    notify::send<notify::GrantUpDown>(&up);
    state->setGrantUser(userId);
    if (OVSixVideoView *tile = tileOf(userId)) {
        tile->setEmpowerMarkVisible(true);
        tile->updateEmpowerIcon(true);
    }
    if (m_pStudentView)
        m_pStudentView->setAuthorized(userId, true);
}

void VideoMediator1V6::rewardUser(const QString &userId)
{
    const stage_user_info *record = userById(userId);
    if (!record)
        return;
    reward_individual_to_who who;
    who.code = 0;
    who.msg = record->user_id;
    who.nickname = record->nickname;
    who.user_id = record->user_id;
    notify::send<notify::OpenRewardFormIndividual>(&who);
}

// Shows the hand in the video list (teacher only) and the student list, then starts a countdown
// after which onHandsUpTimeout clears the student list's mark.
void VideoMediator1V6::procHandsUp(const RtcHandsUp &hand)
{
    const QString userId = hand.user_id;
    if (ownIsTeacher() && m_pVideoList)
        m_pVideoList->showHandsUp(userId, hand.is_hands_up);
    if (m_pStudentView)
        m_pStudentView->setHandsUp(userId, hand.is_hands_up);
    // One timer per user id, created at the first signal and reused afterwards. The lambda copies
    // the id, since the hand object may be gone when the timer fires.
    QTimer *timer = m_handsUpTimers.value(userId);
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, userId] { onHandsUpTimeout(userId); });
        m_handsUpTimers.insert(userId, timer);
    }
    // Starting a running timer begins the wait again: signals at 0 and 1500 ms give one timeout,
    // at 3500 ms.
    timer->start(kHandsUpMs);
    // Without a video list the user counts as not seated, so the button can still be notified.
    bool seated = false;
    if (m_pVideoList) {
        for (const RtcRoomWindowInfo &window : m_pVideoList->allWindowList())
            seated = seated || window.user_id == userId;
    }
    if (!seated && DataSingleton::Instance()->getLiveStatus() == kLiveBegun)
        notifyStudentButton(1);
}

void VideoMediator1V6::onHandsUpTimeout(const QString &userId)
{
    if (QTimer *timer = m_handsUpTimers.value(userId))
        timer->stop();
    if (m_pStudentView)
        m_pStudentView->setHandsUp(userId, false);
    notifyStudentButton(0);
}

// The button only matters while the student list exists but is hidden; with the list on screen, or
// with no list, nothing is sent.
void VideoMediator1V6::notifyStudentButton(int state)
{
    if (m_pStudentView && !m_pStudentView->isVisible())
        notify::send<notify::StudentManagementButtonStatusChanged>(&state);
}

// Call it once per tile: lambda connections are not checked for duplicates, so a second call would
// run each handler twice per signal.
void VideoMediator1V6::connectTile(OVSixVideoView *tile)
{
    connect(tile, &OVSixVideoView::award, this, [this](QString, QString userId) { rewardUser(userId); });
    connect(tile, &OVSixVideoView::empower, this,
            [this](QString userId, QString, QString, bool up) { grantUser(userId, up); });
    connect(tile, &OVSixVideoView::forbid, this,
            [this](QString userId, QString, uint, bool forbid) { forbidUserMic(userId, forbid); });
    connect(tile, &OVSixVideoView::forbidAll, this, [this](bool forbid) {
        if (!ownIsTeacher())
            return;
        // Stored before the window list is checked, because procJoinRtcRoomBroadcast applies it to
        // users who join later.
        m_teacherMutedAll = forbid;
        if (!m_pVideoList)
            return;
        const QString own = ownUserId();
        for (const RtcRoomWindowInfo &window : m_pVideoList->allWindowList()) {
            if (window.user_id != own)
                forbidUserMic(window.user_id, forbid);
        }
    });
    connect(tile, &OVSixVideoView::videoMute, this, [this](QString userId, QString, uint, bool mute) {
        sendForbidVideo(userId, mute);
        if (m_pStudentView)
            m_pStudentView->setCameraState(userId, mute);
    });
}

// The lock is held until deliverFrame returns, so code that takes the same mutex to change the
// tiles waits for the frame to be handed over. A frame for a user without a tile is dropped.
void VideoMediator1V6::onVideoFrame(const KXVideoFrame &frame, const QString &userId)
{
    // The engine's video thread: the tile map only under the lock; the tile queues its own change.
    QMutexLocker lock(&m_viewsMutex);
    BaseVideoView *view = viewByUserId(userId);
    if (!view)
        return;
    view->setVideoOn(true);
    if (AVideoWidget *widget = view->videoWidget())
        widget->deliverFrame(frame, 0, false);
}

// Has to run after the partner is set; with none it returns without connecting anything.
void VideoMediator1V6::initPartner()
{
    VideoPartnerBase *base = partner();
    if (!base)
        return;
    // The server join needs the uid that this signal brings, and the device settings are applied
    // before it. The partner is looked up again because it may have gone since the connection was
    // made.
    connect(base, &VideoPartnerBase::roomJoined, this, [this](int uid) {
        if (!partner())
            return;
        partner()->applyDeviceSettings();
        if (proxy())
            proxy()->joinRtcRoom(static_cast<uint>(uid));
    }, Qt::DirectConnection);
    // A queued connection would copy each frame and deliver it from the event loop; a direct one
    // uses it while the emitter still holds it.
    connect(base, &VideoPartnerBase::videoFrame, this, &VideoMediator1V6::onVideoFrame, Qt::DirectConnection);
    // The cast gives null for any other partner type, which then has only the two connections
    // above.
    auto *agora = qobject_cast<VideoPartnerAgora *>(base);
    if (!agora)
        return;
    connect(agora, &VideoPartnerAgora::firstAgoraRemoteVideoDecoded, this,
            [this, agora](uint uid, int width, int height, int elapsed) {
                // Noted before the lookup, so the uid is registered even when no record matches
                // it.
                agora->addJoinedUser(uid);
                const stage_user_info *record = userByUid(uid);
                if (!record)
                    return;
                CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("nickname"), QStringLiteral("windowid"),
                                                QStringLiteral("uid"), QStringLiteral("width"), QStringLiteral("height"),
                                                QStringLiteral("alapsed")},
                                               {QStringLiteral("VideoMediator1V6::onFirstRemoteVideoDecoded"), record->nickname,
                                                record->window_id, uid, width, height, elapsed},
                                               QStringLiteral("FLAG"));
                if (BaseVideoView *view = viewByUid(uid))
                    view->setVideoOn(true);
            },
            Qt::DirectConnection);
    connect(agora, &VideoPartnerAgora::agoraAudioVolumeIndication, this, [this, agora](uint, int totalVolume) {
        // The total volume goes to the tile of the partner's own uid, on a scale up to 300. The
        // cast gives null when there is no such tile.
        if (auto *own = qobject_cast<OVSixVideoView *>(viewByUid(agora->uid())))
            own->setVolume(totalVolume, kVolumeMaximum);
    }, Qt::DirectConnection);
    connect(agora, &VideoPartnerAgora::agoraUserOffline, this, [this](uint uid, int) {
        // Relies on the user id being the decimal text of the uid: 1024 is looked up as "1024". If
        // no record matches, the signal is ignored.
        const QString userId = QString::number(uid);
        if (!userById(userId))
            return;
        // The null view is passed on before the tile resets its widget, so the engine lets go of
        // the widget first.
        setupAgoraVideoView(userId, uid, nullptr);
        if (BaseVideoView *view = viewByUserId(userId))
            view->resetVideoWidget();
    }, Qt::DirectConnection);
}
