/*
 * Gives the chat's tests a service per test, a joined client and a record of notifications.
 * ChatRoomTest starts the service and points the link at it; joinAs() then makes the proxy and the
 * recorder, which are null until that point. A test acts through control() or push(), uses drain()
 * or a wait so that the effects have arrived, and reads the recorder's list. A second service, for
 * pictures, is shared by the whole process and started on first use.
 */
#include "chattestsupport.h"

#include <app/notify.h>
#include <chat/chatnotifications.h>

#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <corekit/datasingleton.h>

#include <pulsekit/facade.h>

#include <wirelink/wirelink.h>

#include <msg_type.pb.h>


namespace chattest {

namespace {

std::unique_ptr<ClassroomService> g_avatarService;

// Ends the service while the application object still exists.
class StopAvatarService : public ::testing::Environment
{
public:
    // Runs after the last test, inside RUN_ALL_TESTS(). Left to static destruction, the service
    // would end only after main() has returned. If it was never started, reset() does nothing.
    void TearDown() override { g_avatarService.reset(); }
};

::testing::Environment *const g_stopAvatarService = ::testing::AddGlobalTestEnvironment(new StopAvatarService);

// The fields of a body that tell the cases of the tests apart.
QJsonObject describe(const INotification *n)
{
    using namespace notify;
    // The body types are tried in turn and the fields copied out, so a note stays valid after the
    // body is gone.
    if (auto *b = bodyOf<ChatMessage>(n))
        return {{"user_id", b->user_id}, {"nickname", b->nickname}, {"content", b->content},
                {"user_type", int(b->user_type)}};
    // Records, users and couples are reduced to their number; a test that needs their contents has
    // to add fields here.
    if (auto *b = bodyOf<ChatRecord>(n))
        return {{"total_num", int(b->total_num)}, {"records", b->records.size()}};
    if (auto *b = bodyOf<UserlistChange>(n))
        return {{"user_id", b->user_id}, {"change_type", int(b->change_type)}};
    if (auto *b = bodyOf<GetUserlist>(n))
        return {{"total_num", int(b->total_num)}, {"users", b->users.size()}};
    if (auto *b = bodyOf<UserSizeChange>(n))
        return {{"count", int(b->count)}};
    if (auto *b = bodyOf<ChatForbid>(n))
        return {{"user_id", b->user_id}, {"operation", int(b->operation)}};
    if (auto *b = bodyOf<LoadForbid>(n)) {
        QJsonArray ids;
        for (const forbidListItem &item : b->items)
            ids.append(item.user_id);
        return {{"users", ids}};
    }
    if (auto *b = bodyOf<MyForbiddedDuration>(n))
        return {{"duration", double(b->duration)}};
    if (auto *b = bodyOf<RefreshShieldSpeak>(n))
        return {{"users", QJsonArray::fromStringList(QStringList(b->user_list.begin(), b->user_list.end()))}};
    if (auto *b = bodyOf<UpdateShieldSpeakerStatus>(n))
        return {{"user_id", b->user_id}, {"operate", int(b->operate)}};
    if (auto *b = bodyOf<AddGrantUserToList>(n))
        return {{"user_id", b->user_id}, {"nickname", b->nickname}};
    // The value comes from msg but is noted as user_id, the key the other cases use for a user.
    if (auto *b = bodyOf<RevokeGrantPrivilegeBroadcast>(n))
        return {{"user_id", b->msg}};
    // The braced list needs one common pointer type, so these five notifications share a body type
    // and one description. The first pointer that isn't null is taken.
    for (const auto *body : {bodyOf<NoticePublishRes>(n), bodyOf<NoticePublishBroadcast>(n), bodyOf<NoticeDeleteRes>(n),
                             bodyOf<NoticeDeleteBroadcast>(n), bodyOf<NoticeQueryRes>(n)}) {
        if (body)
            return {{"content", body->notice_content}, {"link", body->notice_link}};
    }
    if (auto *b = bodyOf<GetGroupCompetitionConfigRes>(n))
        return {{"couples", b->config.size()}};
    // GrantPrivilege, RevokePrivilege, ReshowToolbar and DeleteToolbar end here, as they have no
    // case above: a test sees just their names.
    return {};
}

const QStringList &chatNames()
{
    using namespace notify;
    // A notification has to be in this list to be noted at all; for its fields to be noted it
    // needs a case in describe() as well.
    static const QStringList names{
        nameOf<ChatMessage>(), nameOf<ChatRecord>(), nameOf<UserlistChange>(), nameOf<GetUserlist>(),
        nameOf<UserSizeChange>(), nameOf<ChatForbid>(), nameOf<LoadForbid>(), nameOf<MyForbiddedDuration>(),
        nameOf<RefreshShieldSpeak>(), nameOf<UpdateShieldSpeakerStatus>(), nameOf<GrantPrivilege>(),
        nameOf<RevokePrivilege>(), nameOf<AddGrantUserToList>(), nameOf<RevokeGrantPrivilegeBroadcast>(),
        nameOf<ReshowToolbar>(), nameOf<DeleteToolbar>(), nameOf<NoticePublishRes>(), nameOf<NoticePublishBroadcast>(),
        nameOf<NoticeDeleteRes>(), nameOf<NoticeDeleteBroadcast>(), nameOf<NoticeQueryRes>(),
        nameOf<GetGroupCompetitionConfigRes>()};
    return names;
}

} // namespace

ClassroomService &avatarService()
{
    if (!g_avatarService) {
        // Stored before start(), so a failed start isn't tried again and later calls return the
        // same object. The check below is an EXPECT because a failing ASSERT returns without a
        // value, which this function can't do.
        g_avatarService = std::make_unique<ClassroomService>();
        QString error;
        const bool started = g_avatarService->start(
            &error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca"), QStringLiteral("--serve-avatars")});
        EXPECT_TRUE(started) << error.toStdString();
    }
    return *g_avatarService;
}

// Asks for the room anew at each call, starting the avatar service if need be. An id that isn't a
// member's gives an empty string.
QString avatarUrl(const QString &userId)
{
    const QJsonArray members = avatarService().call(QStringLiteral("room")).value("room").toObject().value("members").toArray();
    for (const QJsonValue &m : members) {
        if (m.toObject().value("user_id").toString() == userId)
            return m.toObject().value("avatar_url").toString();
    }
    return {};
}

ChatRecorder::ChatRecorder()
    : Mediator(QStringLiteral("ChatRecorder"))
{
    for (const QString &name : chatNames())
        appendNotification(name, 0);
    Facade::getInstance()->registerMediator(this);
}

ChatRecorder::~ChatRecorder()
{
    Facade::getInstance()->removeMediator(getMediatorName());
}

void ChatRecorder::handleNotification(INotification *notification)
{
    // Noted before whenSeen runs, so the callback finds the entry in seen. Its argument refers
    // into that list, so it must not change the list while still reading the argument.
    seen.append({notification->getName(), describe(notification)});
    if (whenSeen)
        whenSeen(seen.last());
}

QStringList ChatRecorder::names() const
{
    QStringList out;
    for (const Seen &s : seen)
        out << s.name;
    return out;
}

// count is a total, not an addition: with 4 noted already, waiting for two more takes waitFor(6).
// Having more than count satisfies it too.
bool ChatRecorder::waitFor(int count, int timeoutMs) const
{
    return testsupport::waitUntil([&] { return seen.size() >= count; }, timeoutMs);
}

void ChatRoomTest::SetUp()
{
    // The live-class state is the process's: each test begins without grant, forbids or count.
    DataSingleton *data = DataSingleton::Instance();
    data->removeGrantUser();
    data->removeAllForbidChatSet();
    data->removeAllForbidChatMap();
    data->setOnLineUserCount(-1);
    QString error;
    ASSERT_TRUE(service.start(&error)) << error.toStdString();
    link = roomclient::pointAt(service);
}

void ChatRoomTest::TearDown()
{
    // Both go before the link is taken off, so neither is there to handle what the leaving brings.
    proxy.reset();
    recorder.reset();
    roomclient::takeOff(link, service);
}

// The recorder is made last, so what happened during the join or while the proxy was made isn't in
// its list. A failed join returns early, with neither object made.
void ChatRoomTest::joinAs(const QString &userId)
{
    ASSERT_TRUE(roomclient::joinAs(link, userId)) << "no join-room answer";
    proxy = std::make_unique<ChatProxy>();
    recorder = std::make_unique<ChatRecorder>();
}

// A refused command fails the test without ending it; the answer is returned either way.
QJsonObject ChatRoomTest::control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = service.call(cmd, args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

void ChatRoomTest::push(int type, const QJsonObject &message)
{
    QJsonObject args{{QStringLiteral("msg_type"), type}};
    // An empty message leaves the key out altogether, so the service gets msg_type alone.
    if (!message.isEmpty())
        args.insert(QStringLiteral("message"), message);
    control(QStringLiteral("push"), args);
}

// Take since from service.nextSeq() before the action under test, or earlier requests of the same
// type count as well.
QJsonArray ChatRoomTest::waitRequests(int type, int count, int since)
{
    return service.waitEvents({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), type}},
                              count, since);
}

void ChatRoomTest::drain()
{
    EXPECT_TRUE(roomclient::drain(link, service)) << "the client took nothing";
}

// Reads the recorder, so joinAs() must have succeeded before. Passing the size seen had before an
// action gives just what followed it; with nothing new the list is empty.
QList<Seen> ChatRoomTest::seenFrom(int from) const
{
    return recorder->seen.mid(from);
}

} // namespace chattest
