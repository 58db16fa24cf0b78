// The six-seat mediator's seats: tiles made for users and bound to their video, users taken off
// the stage, the seats of the join answer and of the window-list broadcast, the teacher filling
// the seats, stage up and down, and the strip's drags.
#include "videomediator1v6.h"

#include "avideowidget.h"
#include "ovsixvideoview.h"
#include "studentmanagementview.h"
#include "videolistcomponent.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <video/videonotifications.h>

#include <app/notify.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <mirrow/mirrow.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>

namespace {

constexpr int kTeacherType = 3;
constexpr int kLiveBegun = 1;
constexpr int kMaxStripEntries = 7; // the teacher's seat and six students'
// The seat id teacherTakeStage gives the teacher; it takes the students' ids from the strip's
// freeWindowId.
const QString TeacherSeat = QStringLiteral("0");

} // namespace

// Puts a user on the seat named in record->window_id, which the caller must have set. An existing
// tile is reused with its new uid and seat, otherwise one is made; then the tile is entered in the
// map and given the mute, camera and grant states of the record.
OVSixVideoView *VideoMediator1V6::addStageUser(stage_user_info *record, bool isStageOut)
{
    if (m_pStudentView)
        m_pStudentView->setStudentOnStage(record->user_id);
    auto *tile = tileOf(record->user_id);
    if (tile) {
        tile->setUid(record->channel_user_id);
        tile->setWindowId(record->window_id);
    } else {
        // Must be called without m_viewsMutex: the function takes it itself, and a plain QMutex
        // locked twice by one thread blocks for good. It does not enter the tile in the map, which
        // the block below does.
        tile = makeOVSixVideoView(record->user_type, record->nickname, record->user_id, record->window_id,
                                  record->device_type, record->channel_user_id, isStageOut);
    }
    {
        QMutexLocker lock(&m_viewsMutex);
        // A tile entered under a new seat loses its old entry.
        const QString oldSeat = m_views.key(tile);
        // A user moving from seat "2" to "5" has his tile found under "2"; that entry goes and "5"
        // is written. For a new tile the key is empty and nothing is removed. Without this the
        // same tile would stand under two seats.
        if (!oldSeat.isEmpty() && oldSeat != record->window_id)
            removeView(oldSeat);
        insertView(record->window_id, tile);
    }
    const bool muted = record->is_mic_disabled;
    if (record->user_type != kTeacherType)
        tile->setMicButtonEnabled(true);
    tile->setUserState(muted, record->is_video_disabled, record->is_authorized);
    if (partner()) {
        // Mind the argument orders: the audio call takes the flag first and the user last, the
        // video call the user first and the flag last.
        partner()->muteLocalAudio(muted, record->channel_user_id, record->user_id);
        partner()->muteLocalVideo(record->user_id, record->channel_user_id, record->is_video_disabled);
    }
    // Only after the tile has its uid and its place in the map, since the function looks the tile
    // up by uid to mark its video as on.
    setupAgoraVideoView(record->user_id, record->channel_user_id, tile->videoWidget());
    if (record->user_type == kTeacherType && ownIsTeacher())
        tile->setForbidAllSelected(false);
    return tile;
}

// Makes a tile, gives it the local user's type, the live status and the grant holder, connects it
// and adds it to the strip or among the windows stood out. The caller still has to enter it in the
// map under its seat.
OVSixVideoView *VideoMediator1V6::makeOVSixVideoView(int userType, const QString &nickname, const QString &userId,
                                                     const QString &windowId, int deviceType, uint channelUid,
                                                     bool isStageOut)
{
    OVSixVideoView *tile = nullptr;
    {
        QMutexLocker lock(&m_viewsMutex);
        CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("usertype"), QStringLiteral("nick_name"),
                                        QStringLiteral("userid"), QStringLiteral("windowsid"), QStringLiteral("devicetype"),
                                        QStringLiteral("agorauid"), QStringLiteral("isStageout")},
                                       {QStringLiteral("VideoMediator1V6::makeOVSixVideoView"), userType, nickname, userId,
                                        windowId, deviceType, channelUid, isStageOut},
                                       QStringLiteral("FLAG"));
        const QSize size = DataSingleton::Instance()->getSmallVideoSize().toSize();
        tile = new OVSixVideoView(size, userType, nickname, userId, windowId, deviceType, nullptr, channelUid);
        DataSingleton *state = DataSingleton::Instance();
        tile->setLocalUserType(Mirrow::getInstance()->m_pJoinRoomInfo->user_type);
        tile->setLiveStatus(state->getLiveStatus());
        tile->setGrantUser(state->getGrantUser());
        connectTile(tile);
        if (m_pVideoList)
            m_pVideoList->addTile(tile, isStageOut);
    }
    // Sent after the lock is released: a listener on this thread that needs m_viewsMutex would
    // otherwise wait for ever.
    notify::send<notify::UpdateVideoScore>();
    return tile;
}

// Our own uid gets the widget bound to the local camera and the preview switched on. Another user
// already in the channel only has his tile marked as showing video; one who has not joined yet
// changes nothing. With a partner other than Agora it returns at once, and result stays 0 unless
// the local video was set up.
void VideoMediator1V6::setupAgoraVideoView(const QString &userId, uint uid, AVideoWidget *widget)
{
    auto *agora = qobject_cast<VideoPartnerAgora *>(partner());
    if (!agora)
        return;
    int result = 0;
    if (uid == agora->uid()) {
        result = agora->setupLocalVideo(widget);
        agora->enablePreview(true);
        if (BaseVideoView *view = viewByUid(uid))
            view->setVideoOn(true);
    } else if (agora->joinedUsers().contains(uid)) {
        if (BaseVideoView *view = viewByUid(uid))
            view->setVideoOn(true);
    }
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("user_id"), QStringLiteral("channel_id"),
                                    QStringLiteral("result"), QStringLiteral("view"), QStringLiteral("agora_id")},
                                   {QStringLiteral("VideoMediator1V6::setupAgoraVideoView"), userId, uid, result,
                                    static_cast<qulonglong>(reinterpret_cast<quintptr>(widget)), agora->uid()},
                                   QStringLiteral("FLAG"));
}

// Takes the user's tile off its seat but keeps his record, so he can be seated again. A user with
// no record only has his row in the student table changed.
void VideoMediator1V6::removeStageUser(const QString &userId)
{
    if (m_pStudentView)
        m_pStudentView->setStudentOffStage(userId);
    stage_user_info *record = userById(userId);
    if (!record)
        return;
    if (BaseVideoView *view = viewByWindowId(record->window_id)) {
        // Held for the whole removal, so the video thread cannot feed a frame to a tile on its way
        // out. Once the map entry is gone that thread no longer finds the tile, and the later
        // deletion cannot hit one in use.
        QMutexLocker lock(&m_viewsMutex);
        if (userId != ownUserId())
            setupAgoraVideoView(userId, record->channel_user_id, nullptr);
        if (m_pVideoList)
            m_pVideoList->removeTile(view);
        removeView(record->window_id);
        view->disconnect();
        view->hide();
        // Deletion waits for the event loop, because the removal may have been started by a signal
        // of this tile or of the strip.
        view->deleteLater();
    }
    record->window_id.clear();
    // Here ends the record of a user who left the room while seated: procLeaveRoomBroadcast only
    // marks it offline while he has a tile. The record must not be touched after removeUser.
    if (record->is_offline) {
        removeUser(userId);
        if (m_pStudentView)
            m_pStudentView->removeStudent(userId);
    }
}

// A user without a tile is forgotten at once. For a seated one the teacher's client frees the seat
// and publishes the new list; any other client only darkens the tile and keeps it until that list
// arrives, when procChangeWindowList removes tile and record.
void VideoMediator1V6::procLeaveRoomBroadcast(const QString &userId)
{
    stage_user_info *record = userById(userId);
    if (!record)
        return;
    record->is_offline = true;
    BaseVideoView *view = viewByUserId(userId);
    if (!view) {
        removeUser(userId);
        if (m_pStudentView)
            m_pStudentView->removeStudent(userId);
        return;
    }
    view->setVideoOn(false);
    if (ownIsTeacher()) {
        removeStageUser(userId);
        publishWindowList();
    }
}

// The seat is written to the record first, as addStageUser reads it from there. If the seat is our
// own, the partner must also become broadcaster.
void VideoMediator1V6::applySeat(stage_user_info *record, const QString &windowId, bool stoodOut)
{
    record->window_id = windowId;
    addStageUser(record, stoodOut);
    if (record->user_id == ownUserId() && partner())
        partner()->becomeBroadcaster();
    if (m_pStudentView)
        m_pStudentView->setStudentOnStage(record->user_id);
}

void VideoMediator1V6::procJoinSeats(const RtcRoomUserInfos &answer)
{
    // Copies, because entries are struck from them while the loops run over the answer's own
    // lists. What remains is what the strip shows and the teacher publishes.
    QVector<RtcRoomWindowInfo> strip = answer.window_list;
    QVector<RtcRoomStageOutWindowInfo> stoodOut = answer.stage_list;
    // Nobody is seated yet: a teacher's client fills the seats itself if the class has begun,
    // others do nothing.
    if (strip.isEmpty() && stoodOut.isEmpty()) {
        teacherTakeStage();
        return;
    }
    const bool teacher = ownIsTeacher();
    for (const RtcRoomWindowInfo &window : answer.window_list) {
        stage_user_info *record = userById(window.user_id);
        // An entry without a record cannot be shown and is dropped by every client; an offline
        // user's seat is dropped only by the teacher. With seats 0, 1 and 2 listed and the user of
        // 2 unknown, 0 and 1 remain.
        if (!record || (teacher && record->is_offline)) {
            strip.removeOne(window);
            continue;
        }
        applySeat(record, window.window_id, false);
    }
    for (const RtcRoomStageOutWindowInfo &window : answer.stage_list) {
        stage_user_info *record = userById(window.user_id);
        if (!record || (teacher && record->is_offline)) {
            stoodOut.removeOne(window);
            continue;
        }
        applySeat(record, window.window_id, true);
    }
    // Order and stood-out windows are set only now that applySeat has made the tiles they refer
    // to.
    if (m_pVideoList) {
        m_pVideoList->setWindowOrder(strip);
        m_pVideoList->standOutWindows(stoodOut);
    }
    if (teacher && proxy())
        proxy()->changeRtcRoomWindowList(strip, stoodOut);
}

// Brings the tiles in line with the broadcast in three steps: remove the seats it no longer names,
// make or refresh those it does, then set the order of the strip. A user without a record is
// skipped.
void VideoMediator1V6::procChangeWindowList(const RtcRoomWindowListChangeInfo &info)
{
    if (!m_pVideoList)
        return;
    const QString own = ownUserId();
    bool ownListed = false;
    for (const RtcRoomWindowInfo &window : info.window_list)
        ownListed = ownListed || window.user_id == own;
    // Having no tile yet means we are newly seated, so the partner changes role only once and not
    // with every broadcast that still lists us.
    if (ownListed && !viewByUserId(own) && partner())
        partner()->becomeBroadcaster();

    for (const RtcRoomWindowInfo &current : m_pVideoList->allWindowList()) {
        const RtcRoomStageOutWindowInfo asStoodOut = [&] {
            RtcRoomStageOutWindowInfo out;
            out.user_id = current.user_id;
            out.window_id = current.window_id;
            return out;
        }();
        // A window that only moved between strip and stage keeps its tile: with 0, 1 and 2 shown
        // and a broadcast of 0 and 2 in the strip and 1 stood out, nothing is removed; with 1 in
        // neither list, 1 goes. asStoodOut carries just user and seat, so the match relies on ==
        // looking at no more than those.
        if (info.window_list.contains(current) || info.stage_list.contains(asStoodOut))
            continue;
        if (current.user_id == own && partner())
            partner()->becomeAudience();
        removeStageUser(current.user_id);
    }

    const auto seat = [this](const QString &userId, const QString &windowId) -> OVSixVideoView * {
        stage_user_info *record = userById(userId);
        if (!record)
            return nullptr;
        record->window_id = windowId;
        auto *tile = qobject_cast<OVSixVideoView *>(viewByWindowId(windowId));
        if (!tile) {
            // Every missing tile starts in the strip, even one of the stage list; standOutWindow
            // takes it out afterwards. It is made before the lock below is taken, since the
            // function locks too.
            tile = makeOVSixVideoView(record->user_type, record->nickname, record->user_id, windowId, record->device_type,
                                      record->channel_user_id, false);
            QMutexLocker lock(&m_viewsMutex);
            insertView(windowId, tile);
        }
        if (record->user_type != kTeacherType)
            tile->setMicButtonEnabled(true);
        tile->setUserState(record->is_mic_disabled, record->is_video_disabled, record->is_authorized);
        if (partner())
            partner()->muteLocalAudio(record->is_mic_disabled, record->channel_user_id, record->user_id);
        setupAgoraVideoView(record->user_id, record->channel_user_id, tile->videoWidget());
        return tile;
    };
    const QVector<RtcRoomStageOutWindowInfo> stoodOutNow = m_pVideoList->stageOutWindowList();
    for (const RtcRoomWindowInfo &window : info.window_list) {
        if (!seat(window.user_id, window.window_id))
            continue;
        RtcRoomStageOutWindowInfo out;
        out.user_id = window.user_id;
        out.window_id = window.window_id;
        // Only windows that stood out when the broadcast came are brought back; stoodOutNow was
        // read before either loop changed anything.
        if (stoodOutNow.contains(out))
            m_pVideoList->recoverWindow(window);
    }
    for (const RtcRoomStageOutWindowInfo &window : info.stage_list) {
        if (seat(window.user_id, window.window_id))
            m_pVideoList->standOutWindow(window);
    }
    m_pVideoList->setWindowOrder(info.window_list);
}

// Seats the teacher on seat "0", keeps the students already in the strip, fills the free seats
// from the polling order and publishes the result. It does nothing unless the local user is a
// teacher and the class has begun.
void VideoMediator1V6::teacherTakeStage()
{
    if (!ownIsTeacher() || DataSingleton::Instance()->getLiveStatus() != kLiveBegun)
        return;
    if (partner())
        partner()->becomeBroadcaster();
    stage_user_info *own = userById(ownUserId());
    if (!own)
        return;
    own->window_id = TeacherSeat;
    addStageUser(own, false);
    QVector<RtcRoomWindowInfo> strip{RtcRoomWindowInfo(TeacherSeat, own->user_id)};
    // The students seated keep their seats: the teacher's client hears of the class begun twice
    // (its own change and the server's broadcast), and the polling offers only students off stage.
    if (m_pVideoList) {
        // Seat "0" and the teacher's own entry are passed over, as they already head the list.
        // With students on seats 1 and 2 the list has 3 entries, which leaves room for 4 more.
        for (const RtcRoomWindowInfo &window : m_pVideoList->stripWindowList()) {
            if (window.window_id != TeacherSeat && window.user_id != own->user_id && strip.size() < kMaxStripEntries)
                strip.append(window);
        }
    }
    if (m_pStudentView && m_pVideoList) {
        // Each off-stage student is offered once: the polling order moves on by one each time.
        QStringList offered;
        // Ends when the list has 7 entries, no student or seat is left, or a student comes round
        // again. That last check also ends the loop when the students offered have no record: they
        // are skipped without taking a seat, so the list would never fill.
        while (strip.size() < kMaxStripEntries) {
            const QString student = m_pStudentView->currentPollingStudent();
            const QString seatId = m_pVideoList->freeWindowId();
            if (student.isEmpty() || seatId.isEmpty() || offered.contains(student))
                break;
            offered.append(student);
            stage_user_info *record = userById(student);
            if (!record)
                continue;
            record->window_id = seatId;
            // Adds the tile to the strip before the next pass asks it for a free seat.
            addStageUser(record, false);
            strip.append(RtcRoomWindowInfo(seatId, student));
            m_pStudentView->setStudentOnStage(student);
        }
    }
    if (proxy())
        proxy()->changeRtcRoomWindowList(strip, m_pVideoList ? m_pVideoList->stageOutWindowList()
                                                             : QVector<RtcRoomStageOutWindowInfo>());
}

// Takes a free seat or, with none left, the seat of a window that stands out, whose holder goes
// off stage. If there is neither, nothing changes and nothing is published.
void VideoMediator1V6::stageUpUser(const QString &userId)
{
    if (!m_pVideoList)
        return;
    // The newcomer's record first: without one nobody loses a seat.
    stage_user_info *record = userById(userId);
    if (!record)
        return;
    QString seatId = m_pVideoList->freeWindowId();
    if (seatId.isEmpty()) {
        seatId = m_pVideoList->findStandOutWindowId();
        if (seatId.isEmpty())
            return;
        // The holder goes before the newcomer is entered: removeStageUser finds the tile by seat,
        // so in the other order it would take away the newcomer's.
        if (BaseVideoView *holder = viewByWindowId(seatId))
            removeStageUser(holder->userId());
    }
    record->window_id = seatId;
    addStageUser(record, false);
    publishWindowList();
}

// Unlike stageUpUser it looks for no free seat but replaces the holder of the first used one. The
// table is told to go on both after a change and when no seat is in use, but not when the student
// has no record.
void VideoMediator1V6::autoStageUp(const QString &userId)
{
    if (!m_pVideoList || !m_pStudentView)
        return;
    const QString seatId = m_pVideoList->firstUsedWindowId();
    if (seatId.isEmpty()) {
        m_pStudentView->autoStageUpNext(false, true);
        return;
    }
    stage_user_info *record = userById(userId);
    if (!record)
        return;
    if (BaseVideoView *holder = viewByWindowId(seatId))
        removeStageUser(holder->userId());
    record->window_id = seatId;
    addStageUser(record, false);
    publishWindowList();
    m_pStudentView->autoStageUpNext(true, false);
}

void VideoMediator1V6::stageDownUser(const QString &userId)
{
    // The user is silenced and his video stopped first, because removeStageUser does not touch the
    // partner's mutes.
    if (partner()) {
        partner()->muteLocalAudio(true, 0, userId);
        partner()->muteLocalVideo(userId, 0, true);
    }
    removeStageUser(userId);
    publishWindowList();
}

// Works on a list taken beforehand, since each removal changes the strip. It does not publish:
// onLiveStatusChanged does so afterwards, onLeaveLiveroom does not.
void VideoMediator1V6::setAllUserStageDown()
{
    const QVector<RtcRoomWindowInfo> windows = m_pVideoList ? m_pVideoList->allWindowList() : QVector<RtcRoomWindowInfo>();
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("windowinfo_size")},
                                   {QStringLiteral("VideoMediator1V6::setAllUserStageDown"), windows.size()},
                                   QStringLiteral("FLAG"));
    const QString own = ownUserId();
    for (const RtcRoomWindowInfo &window : windows) {
        if (window.user_id == own && partner())
            partner()->becomeAudience();
        removeStageUser(window.user_id);
    }
}

// The arguments are not needed, as the whole state is read back from the strip.
void VideoMediator1V6::onOutStage(QString, QString, QPoint)
{
    publishWindowList();
}

void VideoMediator1V6::onIntoStage(QString, QString)
{
    // The strip follows with rearrange, which publishes.
}

// Publishes the lists that came with the signal and does not ask the strip again.
void VideoMediator1V6::onRearrange(QVector<RtcRoomWindowInfo> window_ids, QVector<RtcRoomStageOutWindowInfo> stageOutWindowInfos)
{
    if (proxy())
        proxy()->changeRtcRoomWindowList(window_ids, stageOutWindowInfos);
}

// A drag of a stood-out window sends just that window's position, not the window lists; other
// clients apply it through moveStandOutWindow.
void VideoMediator1V6::onOutStageWindowMove(QString user_id, QString window_id, QPoint position)
{
    if (proxy())
        proxy()->rtcRoomWindowMove(user_id, window_id, position);
}

void VideoMediator1V6::onUserStageUp(QString userId)
{
    stageUpUser(userId);
}
