/*
 * Gives each test a classroom service of its own with the process's link pointed at it, and takes
 * the link off again afterwards. joinAsTeacher sends a join through that link and waits for the
 * answer, caught by a temporary receiver.
 */
#include "roomfixture.h"

#include <testsupport/roomclient.h>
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
    QStringList groups;
};

} // namespace

void RoomTest::SetUp()
{
    QString error;
    ASSERT_TRUE(service.start(&error)) << error.toStdString();
    link = roomclient::pointAt(service);
}

void RoomTest::TearDown()
{
    roomclient::takeOff(link, service);
}

bool RoomTest::joinAsTeacher()
{
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    roomclient::fillTeacherRecord(room);

    JoinAnswer answer;
    // Registered before the join so that the answer cannot slip by.
    link->registerMsgResponseCall({kodec::MsgType(11)}, &answer);
    link->joinRoom(room);
    const bool answered = testsupport::waitUntil([&] { return answer.answered; }, 10000);
    // The receiver is a local, so it must be unregistered before the function returns, answer or
    // not.
    link->unregisterMsgResponseCall(&answer);
    // Without an answer these become empty, replacing an earlier token.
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
