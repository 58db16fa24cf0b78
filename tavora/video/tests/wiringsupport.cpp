/*
 * Records video notifications as plain values that tests can compare, and sets up the room that a
 * test joins. The recorder subscribes to a fixed list of names, and each notification that arrives
 * is reduced to its name and a small JSON object, then stored and passed to the test's callback.
 * The fixture starts a service, points the client link at it and detaches the link again at the
 * end. A test joins after the set-up, acts, and then waits on the recorder's count or drains the
 * link before it compares.
 */
#include "wiringsupport.h"

#include <app/notify.h>
#include <video/videonotifications.h>

#include <testsupport/qtprinters.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <pulsekit/facade.h>

#include <wirelink/forbid_mic.h>
#include <wirelink/hands_up_op.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/publicclassuserstageupinfo.h>
#include <wirelink/querymediastatusinfo.h>
#include <wirelink/rtchandsup.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/rtcroomwindowlistchangeinfo.h>
#include <wirelink/rtcuserinfo.h>
#include <wirelink/rtcvideomute.h>
#include <wirelink/tencentconfig.h>

#include <QJsonDocument>

namespace wiringtest {

namespace {

QJsonObject seat(const RtcRoomWindowInfo &w)
{
    return {{"window_id", w.window_id}, {"user_id", w.user_id}};
}

QJsonObject out(const RtcRoomStageOutWindowInfo &w)
{
    // The casts settle which QJsonValue constructor is used, so the size is stored as an integer.
    return {{"window_id", w.window_id}, {"user_id", w.user_id}, {"x", w.position.x()}, {"y", w.position.y()},
            {"width", int(w.width)}, {"height", int(w.height)}};
}

QJsonObject ban(const QString &userId, bool forbid)
{
    return {{"user_id", userId}, {"is_forbid", forbid}};
}

// The fields of a body that tell the cases apart.
QJsonObject describe(const INotification *n)
{
    using namespace notify;
    // The body type asked for selects the branch, and the first match returns. The user ids keep
    // their order in the list, and since JSON arrays compare by order, an expected value must list
    // them the same way.
    if (auto *b = bodyOf<JoinRtcRoomRes>(n)) {
        QJsonArray users;
        for (const RtcUserInfo &u : b->user_list)
            users.append(u.user_id);
        return {{"users", users}};
    }
    if (auto *b = bodyOf<JoinRtcRoomBroadcast>(n))
        return {{"user_id", b->user_id}, {"channel_user_id", int(b->channel_user_id)}};
    if (auto *b = bodyOf<ChangeRtcRoomWindowListBroadcast>(n)) {
        QJsonArray seats, stood;
        for (const RtcRoomWindowInfo &w : b->window_list)
            seats.append(seat(w));
        for (const RtcRoomStageOutWindowInfo &w : b->stage_list)
            stood.append(out(w));
        return {{"window_list", seats}, {"stage_list", stood}};
    }
    // A braced list needs one common pointer type, so only notifications that share a body type
    // can be grouped like this. The name kept beside the body still tells them apart.
    for (const RtcRoomStageOutWindowInfo *b : {bodyOf<RtcRoomWindowStandOutBroadcast>(n), bodyOf<StandOutWindowMove>(n)}) {
        if (b)
            return out(*b);
    }
    if (auto *b = bodyOf<RtcRoomWindowRecover>(n))
        return seat(*b);
    for (const forbid_mic *b : {bodyOf<ForbidRtcMicBroadcast>(n), bodyOf<ForbidMicBroadcast>(n), bodyOf<ForbidAllMicBroadcast>(n)}) {
        if (b)
            return ban(b->user_id, b->is_forbid);
    }
    // This has its own branch, apart from the microphone bans above, but gives the same two
    // fields.
    if (auto *b = bodyOf<ForbidRctVideo>(n))
        return ban(b->user_id, b->is_forbid);
    if (auto *b = bodyOf<RtcHandsUpBroadcast>(n))
        return {{"user_id", b->user_id}, {"is_hands_up", b->is_hands_up}};
    for (const hands_up_op *b : {bodyOf<HandsUpRes>(n), bodyOf<HandsUpOp>(n)}) {
        if (b)
            return {{"window_id", b->window_id}, {"operation", int(b->operation)}};
    }
    if (auto *b = bodyOf<GetTencentConfig>(n))
        return {{"sdk_appid", int(b->sdk_appid)}};
    for (const Context *b : {bodyOf<PublicClassStartStageUpRes>(n), bodyOf<PublicClassPickHandsUpUserToStageRes>(n),
                             bodyOf<StageUpRes>(n)}) {
        if (b)
            return {{"code", b->code}, {"msg", b->msg}};
    }
    if (auto *b = bodyOf<LianMaiQueryHandsUpUserListRes>(n)) {
        QJsonArray users;
        for (const HandsUpUserInfo &u : b->user_list)
            users.append(u.user_id);
        return {{"stage_id", b->stage_id}, {"users", users}};
    }
    for (const PublicClassUserStageUpInfo *b : {bodyOf<PublicClassUserStageUpBroadcast>(n), bodyOf<StageUserOffLine>(n)}) {
        if (b)
            return {{"stage_id", b->stage_id}, {"user_id", b->user.user_id}};
    }
    if (auto *b = bodyOf<GetMediaDeviceStatus>(n))
        return {{"mic", b->is_mic_disabled}, {"camera", b->is_camera_disabled}};
    // A notification that no branch matches is still recorded, with its name and an empty body.
    return {};
}

const QStringList &videoNames()
{
    using namespace notify;
    // This list decides what is recorded: a new notification needs its name here as well as a
    // branch in describe, or it never reaches the recorder. It is built once, on the first call.
    static const QStringList names{
        nameOf<StageUpRes>(), nameOf<HandsUpRes>(), nameOf<HandsUpOp>(), nameOf<ForbidMicBroadcast>(),
        nameOf<ForbidAllMicBroadcast>(), nameOf<PublicClassStartStageUpRes>(), nameOf<LianMaiQueryHandsUpUserListRes>(),
        nameOf<PublicClassPickHandsUpUserToStageRes>(), nameOf<PublicClassUserStageUpBroadcast>(),
        nameOf<StageUserOffLine>(), nameOf<GetMediaDeviceStatus>(), nameOf<ForbidRtcMicBroadcast>(),
        nameOf<RtcHandsUpBroadcast>(), nameOf<JoinRtcRoomRes>(), nameOf<JoinRtcRoomBroadcast>(), nameOf<ForbidRctVideo>(),
        nameOf<ChangeRtcRoomWindowListBroadcast>(), nameOf<RtcRoomWindowStandOutBroadcast>(),
        nameOf<RtcRoomWindowRecover>(), nameOf<StandOutWindowMove>(), nameOf<GetTencentConfig>()};
    return names;
}

} // namespace

// GoogleTest finds this function by argument lookup, so it must stay in the namespace of Seen.
// QJsonObject keeps its keys sorted, so a ban prints is_forbid before user_id, whatever order it
// was built in.
void PrintTo(const Seen &seen, std::ostream *os)
{
    *os << seen.name.toStdString() << ' ' << QJsonDocument(seen.body).toJson(QJsonDocument::Compact).toStdString();
}

VideoRecorder::VideoRecorder()
    : Mediator(QStringLiteral("VideoRecorder"))
{
    for (const QString &name : videoNames())
        appendNotification(name, 0);
    Facade::getInstance()->registerMediator(this);
}

VideoRecorder::~VideoRecorder()
{
    // The facade was given a plain pointer to this object, so it has to be removed before the
    // object goes. Removal is by name and every recorder has the same one, so keep only one alive
    // at a time.
    Facade::getInstance()->removeMediator(getMediatorName());
}

void VideoRecorder::handleNotification(INotification *notification)
{
    // The fields are copied out now, so later comparisons do not depend on the notification still
    // existing.
    const Seen now{notification->getName(), describe(notification)};
    // Name and body must both match. An ignored notification is neither stored nor passed to the
    // callback, and does not count for waitFor.
    if (now == ignore)
        return;
    seen.append(now);
    // The entry is already in the list when the callback runs. The callback gets a reference into
    // that list, so it must not clear or extend it while still using the argument.
    if (whenSeen)
        whenSeen(seen.last());
}

bool VideoRecorder::waitFor(int count, int timeoutMs) const
{
    // The count is the total since the list was last empty, not the number of new arrivals: with 3
    // already seen, pass 4 to wait for one more.
    return testsupport::waitUntil([&] { return seen.size() >= count; }, timeoutMs);
}

void VideoRoomTest::SetUp()
{
    QString error;
    // If the start fails, GoogleTest skips the test body but still calls TearDown.
    ASSERT_TRUE(service.start(&error)) << error.toStdString();
    link = roomclient::pointAt(service);
}

void VideoRoomTest::TearDown()
{
    roomclient::takeOff(link, service);
}

void VideoRoomTest::joinAs(const QString &userId)
{
    // A failed ASSERT leaves only this helper; the calling test runs on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(roomclient::joinAs(link, userId)) << "no join-room answer";
}

void VideoRoomTest::drain()
{
    EXPECT_TRUE(roomclient::drain(link, service)) << "the client took nothing";
}

} // namespace wiringtest
