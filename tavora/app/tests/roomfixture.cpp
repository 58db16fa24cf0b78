#include "roomfixture.h"

#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

namespace {

// The join-room answer (type 11) as the login keeps it.
class JoinAnswer : public IMessageProcesser
{
public:
    void procMessage(kodec::MsgType, Context *record) override
    {
        if (auto *answer = dynamic_cast<JoinRoomInfo *>(record)) {
            token = answer->token;
            groups = answer->groups;
            answered = true;
        }
    }
    bool answered = false;
    QString token;
    decltype(JoinRoomInfo::groups) groups;
};

} // namespace

void RoomTest::SetUp()
{
    QString error;
    ASSERT_TRUE(service.start(&error)) << error.toStdString();
    link = WireLink::getInstance();
    link->setIps({QStringLiteral("127.0.0.1")});
    link->setPort(service.messagePort());
    link->setCurrentIpIndex(0);
}

void RoomTest::TearDown()
{
    link->setLeaveRoom(true);
    service.stop();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !link->isConnectWithLiveServer(); }, 5000));
    // What the old connection still had queued for this thread arrives now, to nobody.
    testsupport::waitUntil([] { return false; }, 50);
    link->setKickedByServer(false);
    *Mirrow::getInstance()->m_pJoinRoomInfo = JoinRoomInfo();
}

bool RoomTest::joinAsTeacher()
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    room->nickname = QStringLiteral("Lin Wei");
    room->user_id = QStringLiteral("teacher-1");
    room->user_type = 3;
    room->room_index = 2;
    room->timestamp = 1765000000123;
    room->app_id = QStringLiteral("app-tavora");
    room->sign = QStringLiteral("sig-5f2a");
    room->live_id = QStringLiteral("live-20481");

    JoinAnswer answer;
    link->registerMsgResponseCall({kodec::MsgType(11)}, &answer);
    link->joinRoom(room);
    const bool answered = testsupport::waitUntil([&] { return answer.answered; }, 10000);
    link->unregisterMsgResponseCall(&answer);
    room->token = answer.token;
    room->groups = answer.groups;
    return answered;
}

QJsonObject RoomTest::control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = service.call(cmd, args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}
