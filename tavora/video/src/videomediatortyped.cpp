/*
 * Holds what a mediator of room tiles works on: the request proxy, the current RTC partner, the
 * tiles by window id and the user records, with linear look-ups over them. Notifications are
 * logged and then dispatched; the privilege handlers take the own user id from the join
 * information and use it to find the tile to change. Records are deleted here but tiles are only
 * referenced, so a tile has to be taken out with removeView before it is destroyed, or the
 * look-ups would follow a dead pointer.
 */
#include "videomediatortyped.h"

#include "basevideoview.h"
#include "ovsixvideoview.h"
#include "videopartneragora.h"
#include "videointerests.h"
#include "videoproxy.h"

#include <video/videonotifications.h>

#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <mirrow/mirrow.h>
#include <wirelink/grant_user_info.h>
#include <wirelink/joinroominfo.h>

namespace {

constexpr int kAgoraPartner = 1;

// A dropped object hears nothing more and goes at the next turn of the event loop.
void dropLater(QObject *object)
{
    // Accepting null lets the destructor call deleteProxy again after an earlier call has already
    // cleared the pointer.
    if (!object)
        return;
    object->disconnect();
    object->deleteLater();
}

} // namespace

VideoMediatorTyped::VideoMediatorTyped(const QString &mediatorName)
    : Mediator(mediatorName)
    , m_pProxy(new VideoProxy)
{
    for (const char *name : {notify::RevokePrivilege::name, notify::GrantPrivilege::name, notify::AddGrantUserToList::name,
                             notify::TeacherTempLeaveRoomBroadcast::name, notify::FinishGetStudentsRankScores::name})
        appendNotification(QString::fromLatin1(name), 0);
}

VideoMediatorTyped::~VideoMediatorTyped()
{
    deleteProxy();
    if (m_pPartner) {
        // Released directly, because deleteLater leaves the partner alive beyond this destructor.
        m_pPartner->release();
        dropLater(m_pPartner);
    }
    qDeleteAll(m_users);
}

void VideoMediatorTyped::setPartner(int partnerKind)
{
    if (m_pPartner) {
        // The engine goes now: a partner deleted later would still hold it (and its thread and
        // channel) while the next one starts.
        m_pPartner->release();
        dropLater(m_pPartner);
        m_pPartner = nullptr;
    }
    if (partnerKind == kAgoraPartner)
        m_pPartner = new VideoPartnerAgora;
    // Called even when no partner was made, so an override has to check partner() for null.
    initPartner();
}

void VideoMediatorTyped::deleteProxy()
{
    dropLater(m_pProxy);
    m_pProxy = nullptr;
}

BaseVideoView *VideoMediatorTyped::viewByUid(uint uid) const
{
    // The keys are strings, so if two tiles share a uid, window "10" is found before window "2".
    for (BaseVideoView *view : m_views) {
        if (view && view->uid() == uid)
            return view;
    }
    return nullptr;
}

BaseVideoView *VideoMediatorTyped::viewByUserId(const QString &userId) const
{
    for (BaseVideoView *view : m_views) {
        if (view && view->userId() == userId)
            return view;
    }
    return nullptr;
}

BaseVideoView *VideoMediatorTyped::viewByWindowId(const QString &windowId) const
{
    return m_views.value(windowId, nullptr);
}

// The pointer stays the list's: it is valid only until removeUser or clearUsers deletes the
// record.
stage_user_info *VideoMediatorTyped::userByUid(uint uid) const
{
    for (stage_user_info *user : m_users) {
        if (user->channel_user_id == uid)
            return user;
    }
    return nullptr;
}

stage_user_info *VideoMediatorTyped::userById(const QString &userId) const
{
    for (stage_user_info *user : m_users) {
        if (user->user_id == userId)
            return user;
    }
    return nullptr;
}

void VideoMediatorTyped::setUserMicDisabled(const QString &userId, bool disabled)
{
    // An unknown user is ignored. Only the record changes; the tile is not told.
    if (stage_user_info *user = userById(userId))
        user->is_mic_disabled = disabled;
}

void VideoMediatorTyped::setUserVideoDisabled(const QString &userId, bool disabled)
{
    if (stage_user_info *user = userById(userId))
        user->is_video_disabled = disabled;
}

void VideoMediatorTyped::removeUser(const QString &userId)
{
    for (int i = 0; i < m_users.size(); ++i) {
        if (m_users.at(i)->user_id == userId) {
            // Returns straight after the removal, since takeAt shifts the later indexes; a second
            // record of the same user would stay.
            delete m_users.takeAt(i);
            return;
        }
    }
}

void VideoMediatorTyped::insertView(const QString &windowId, BaseVideoView *view)
{
    // A replaced tile is not deleted; its owner still has to do that.
    m_views.insert(windowId, view);
}

void VideoMediatorTyped::removeView(const QString &windowId)
{
    m_views.remove(windowId);
}

void VideoMediatorTyped::appendUser(stage_user_info *user)
{
    // The record must come from new, because it is deleted here later. Duplicates are not checked,
    // and the look-ups return the earlier one.
    m_users.append(user);
}

void VideoMediatorTyped::clearUsers()
{
    qDeleteAll(m_users);
    // qDeleteAll frees the records but leaves their pointers in the list, so the list has to be
    // emptied too.
    m_users.clear();
}

QString VideoMediatorTyped::ownUserId() const
{
    const Mirrow *context = Mirrow::getInstance();
    // Empty as long as there is no join information.
    return context && context->m_pJoinRoomInfo ? context->m_pJoinRoomInfo->user_id : QString();
}

void VideoMediatorTyped::handleNotification(INotification *notification)
{
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("VideoMediatorTyped::handleNotification"), notification->getName()});
    if (notify::is<notify::RevokePrivilege>(notification)) {
        onRevokePrivilege();
    } else if (notify::is<notify::GrantPrivilege>(notification)) {
        onGrantPrivilege();
    } else if (const grant_user_info *granted = notify::bodyOf<notify::AddGrantUserToList>(notification)) {
        if (BaseVideoView *view = viewByUserId(granted->user_id))
            view->updateEmpowerState();
    } else if (notify::is<notify::UpdateVideoScore>(notification)) {
        notify::send<notify::GetStudentsRankScores>();
    }
    // The teacher's short absence and the finished scores are the subclass's business.
}

void VideoMediatorTyped::onRevokePrivilege()
{
    const QString own = ownUserId();
    // The cast yields null both for a missing tile and for a tile of another kind, so one test
    // covers both.
    if (auto *tile = qobject_cast<OVSixVideoView *>(viewByUserId(own)))
        tile->setEmpowerMarkVisible(false);
    // Goes through the whole list instead of using userById, so that a duplicate record loses the
    // authorisation too.
    for (stage_user_info *user : m_users) {
        if (user->user_id == own)
            user->is_authorized = false;
    }
}

void VideoMediatorTyped::onGrantPrivilege()
{
    if (auto *tile = qobject_cast<OVSixVideoView *>(viewByUserId(ownUserId())))
        tile->setEmpowerMarkVisible(true);
}
